// Every method, in every state of the connection, gets arguments that no sensible client passes.

#include <objsafe.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <span>

#include "requestprocessor/support/fixture.h"
#include "soak/footprint.h"
#include "support/text.h"

namespace {

using Testing::Repeated;

constexpr int kDepth = 100'000;
constexpr long kOddNumbers[] = {0, -1, 5, LONG_MIN, LONG_MAX};

std::vector<std::pair<const char*, Platform::Bstr>> OddTexts() {
  std::vector<std::pair<const char*, Platform::Bstr>> texts;
  texts.emplace_back("null", Platform::Bstr());
  texts.emplace_back("empty", Bstr(""));
  texts.emplace_back("huge", Bstr(Repeated(std::string(1'000, 'x'), Rounds(1'000, 50'000))));
  texts.emplace_back("deep", Bstr(Messages(Repeated("<a>", kDepth) + Repeated("</a>", kDepth))));
  texts.emplace_back("deep and never closed", Bstr(Repeated("<a b='/>'>", kDepth)));
  texts.emplace_back("deep path", Bstr("C:" + Repeated("\\a", kDepth)));
  texts.emplace_back("cut short", Bstr("<FWXML><FWXMLMsgsRq a='&#xFFFFFFFFF;&#"));
  texts.emplace_back("format", Bstr(Repeated("%s%n", 50)));
  texts.emplace_back("null and half a pair", Platform::Bstr(std::wstring{L'<', 0, 0xD800}));
  texts.emplace_back("odd length", Platform::Bstr()).second.Reset(SysAllocStringByteLen("<\0a", 3));
  return texts;
}

enum class State { Closed, Open, InSession, Redirected };

class OddArguments : public ProcessorTest, public testing::WithParamInterface<State> {
 protected:
  OddArguments() {
    Script().SetRecording(false);
    Script().Offer(CLSID_RemoteRequestProcessor);
    // Only a request that the host accepts is read by the module.
    host_->fixedResponse = L"<FWXML/>";
  }

  // Whatever the calls before did, this brings the object into the state under test.
  void Enter() {
    client_.Close();
    host_->Stop();
    if (GetParam() == State::Closed) return;
    ASSERT_EQ(client_.Open2(GetParam() == State::Redirected ? remoteFWD : localFWD), S_OK);
    if (GetParam() == State::Open) return;
    ASSERT_EQ(client_.Begin(), S_OK) << client_.LastError();
  }

  void PassAsTicket(BSTR text) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    auto unattended = umpOptional;
    auto personalData = pdpOptional;
    const HRESULT results[] = {
        client_->ProcessRequest(text, text, client_.answer.Put()),
        client_->GetCurrentCompanyFileName(text, client_.answer.Put()),
        client_->get_FWXMLVersionsForSession(text, Platform::SafeArray().Put()),
        client_.Preferences()->GetIsReadOnly(text, &flag),
        client_.Preferences()->GetUnattendedModePref(text, &unattended),
        client_.Preferences()->GetPersonalDataPref(text, &personalData),
        client_.Preferences()->WasAuthPreferencesObeyed(text, &flag),
    };
    if (GetParam() == State::Redirected) return;
    EXPECT_THAT(results, testing::Each(GetParam() == State::InSession ? Sdk::kInvalidTicket : Sdk::kNoSession));
  }

  void PassAsRequest(BSTR text) {
    EXPECT_EQ(client_->ProcessRequest(client_.ticket.Get(), text, client_.answer.Put()),
              GetParam() == State::Closed || GetParam() == State::Open ? Sdk::kNoSession : S_OK);
    client_->ProcessSubscription(text, client_.answer.Put());
  }

  // A call that succeeds changes the state, and may keep the text for the session after it.
  void PassAsName(BSTR text) {
    const auto tryOn = [&](HRESULT result) {
      if (FAILED(result)) return;
      client_.Begin();
      client_.Request();
      client_.End();
      Enter();
    };
    tryOn(client_->OpenConnection(text, text));
    tryOn(client_->OpenConnection2(text, text, localFWD));
    tryOn(client_->BeginSession(text, fwFileOpenDoNotCare, Platform::Bstr().Put()));
    tryOn(client_->BeginSession2(text, fwFileOpenDoNotCare, Platform::Bstr().Put()));
    tryOn(client_->EndSession(text));
  }

  // As a script calls: with no arguments, and with every argument the given value, whatever type the method wants.
  void InvokeEveryMethod(IDispatch& object, const VARIANT& argument) {
    Platform::ComPtr<ITypeInfo> info;
    ASSERT_EQ(object.GetTypeInfo(0, 0, info.Put()), S_OK);
    TYPEATTR* type = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
    for (UINT index = 0; index < type->cFuncs; ++index) {
      FUNCDESC* method = nullptr;
      ASSERT_EQ(info->GetFuncDesc(index, &method), S_OK);
      // Those of IUnknown and IDispatch.
      if (!(method->wFuncFlags & FUNCFLAG_FRESTRICTED)) InvokeWith(object, *method, argument);
      info->ReleaseFuncDesc(method);
    }
    info->ReleaseTypeAttr(type);
  }

  void InvokeWith(IDispatch& object, const FUNCDESC& method, const VARIANT& argument) {
    const auto isInput = [](const ELEMDESC& parameter) {
      return !(parameter.paramdesc.wParamFlags & PARAMFLAG_FRETVAL);
    };
    const auto inputs = static_cast<size_t>(
        std::ranges::count_if(std::span(method.lprgelemdescParam, static_cast<size_t>(method.cParams)), isInput));
    for (const size_t count : {size_t{0}, inputs}) {
      for (const bool wantsResult : {true, false}) {
        Enter();
        std::vector<VARIANT> arguments(count, argument);
        DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(count), 0};
        Platform::Variant result;
        EXCEPINFO exception{};
        UINT badArgument = 0;
        object.Invoke(method.memid, IID_NULL, 0, method.invkind, &parameters, wantsResult ? result.Put() : nullptr,
                      &exception, &badArgument);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
      }
    }
  }

  void ExpectStillWorking() {
    client_.Close();
    host_->Stop();
    client_.Connect();
    EXPECT_EQ(client_.Request(), S_OK);
  }
};

TEST_P(OddArguments, TextsGetAnAnswer) {
  for (const auto& [name, text] : OddTexts()) {
    SCOPED_TRACE(name);
    Enter();
    PassAsTicket(text.Get());
    PassAsRequest(text.Get());
    PassAsName(text.Get());
    client_->GetFWLastError(client_.answer.Put());
    OLECHAR* member = text.Get();
    DISPID id = 0;
    EXPECT_TRUE(FAILED(client_->GetIDsOfNames(IID_NULL, &member, 1, 0, &id)));
  }
  ExpectStillWorking();
}

TEST_P(OddArguments, NumbersGetAnAnswer) {
  for (const long number : kOddNumbers) {
    Enter();
    client_.Preferences()->PutIsReadOnly(static_cast<VARIANT_BOOL>(number));
    client_.Preferences()->PutUnattendedModePref(std::bit_cast<FWXMLRPUnattendedModePrefType>(number));
    client_.Preferences()->PutPersonalDataPref(std::bit_cast<FWXMLRPPersonalDataPrefType>(number));
    client_.Preferences()->PutAuthFlags(number);
    EXPECT_EQ(client_.Open2(number), Sdk::kConnectionTypeNotFound);
    client_.Begin(kDemoFile, number);
    client_.End();
    client_.Begin2(kDemoFile, number);
    DISPPARAMS none{};
    EXPECT_TRUE(FAILED(client_->Invoke(number, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr)));
  }
  client_.End();
  client_ = Client();
  ExpectStillWorking();
}

TEST_P(OddArguments, ScriptsGetAnAnswerFromEveryMethod) {
  std::vector<std::pair<const char*, VARIANT>> values;
  for (const auto type : {VT_EMPTY, VT_NULL}) values.emplace_back("no value", VARIANT{}).second.vt = type;
  VARIANT& missing = values.emplace_back("missing", VARIANT{}).second;
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  VARIANT& number = values.emplace_back("number", VARIANT{}).second;
  number.vt = VT_I4;
  number.lVal = LONG_MIN;
  const auto texts = OddTexts();
  for (const auto& [name, text] : texts) {
    VARIANT& value = values.emplace_back(name, VARIANT{}).second;
    value.vt = VT_BSTR;
    value.bstrVal = text.Get();
  }
  for (const auto& [name, value] : values) {
    SCOPED_TRACE(name);
    InvokeEveryMethod(*client_.processor.Get(), value);
    InvokeEveryMethod(*client_.Preferences().Get(), value);
  }
  ExpectStillWorking();
}

TEST_P(OddArguments, NullResultAddressesAreRefused) {
  Enter();
  const BSTR ticket = client_.ticket.Get();
  const Platform::Bstr file = Bstr(kDemoFile);
  Platform::ComPtr<IObjectSafety> safety;
  ASSERT_EQ(client_->QueryInterface(IID_IObjectSafety, safety.PutVoid()), S_OK);
  const HRESULT results[] = {
      client_->QueryInterface(IID_IDispatch, nullptr),
      client_->GetTypeInfoCount(nullptr),
      client_->GetTypeInfo(0, 0, nullptr),
      client_->GetIDsOfNames(IID_NULL, nullptr, 1, 0, nullptr),
      client_->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
      client_->ProcessRequest(ticket, file.Get(), nullptr),
      client_->BeginSession(file.Get(), fwFileOpenDoNotCare, nullptr),
      client_->BeginSession2(file.Get(), fwFileOpenDoNotCare, nullptr),
      client_->GetCurrentCompanyFileName(ticket, nullptr),
      client_->get_MajorVersion(nullptr),
      client_->get_MinorVersion(nullptr),
      client_->get_ReleaseLevel(nullptr),
      client_->get_ReleaseNumber(nullptr),
      client_->get_FWXMLVersionsForSession(ticket, nullptr),
      client_->get_ConnectionType(nullptr),
      client_->ProcessSubscription(file.Get(), nullptr),
      client_->get_FWXMLVersionsForSubscription(nullptr),
      client_->get_AuthPreferences(nullptr),
      client_->GetFWLastError(nullptr),
      client_.Preferences()->WasAuthPreferencesObeyed(ticket, nullptr),
      client_.Preferences()->GetIsReadOnly(ticket, nullptr),
      client_.Preferences()->GetUnattendedModePref(ticket, nullptr),
      client_.Preferences()->GetPersonalDataPref(ticket, nullptr),
      safety->GetInterfaceSafetyOptions(IID_IDispatch, nullptr, nullptr),
  };
  EXPECT_THAT(results, testing::Each(testing::Lt(S_OK)));
  ExpectStillWorking();
}

std::string NameOfState(const testing::TestParamInfo<State>& info) {
  constexpr const char* kNames[] = {"Closed", "Open", "InSession", "Redirected"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(, OddArguments,
                         testing::Values(State::Closed, State::Open, State::InSession, State::Redirected), NameOfState);

}  // namespace
