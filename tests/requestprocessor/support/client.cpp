#include "requestprocessor/support/client.h"

#include <bit>
#include <sstream>

#include "platform/com_error.h"
#include "platform/text.h"
#include "support/files.h"

Platform::Bstr Bstr(const std::string& text) { return Platform::Bstr(text, CP_UTF8); }

std::string Utf8(std::wstring_view text) { return Platform::ToAnsi(text, CP_UTF8); }

std::string Messages(const std::string& elements) {
  return "<FWXML><FWXMLMsgsRq onError='stopOnError'>" + elements + "</FWXMLMsgsRq></FWXML>";
}

Texts LogLines() {
  Texts lines;
  std::istringstream log(Testing::ReadFile(kSdkFolder / "fwsdklog.txt"));
  for (std::string line; std::getline(log, line);) {
    line.pop_back();
    lines.push_back(line.empty() ? line
                                 : line.substr(line.find('\t') + 1, 1) + ' ' + line.substr(line.rfind('\t') + 1));
  }
  return lines;
}

Outcome::Outcome(HRESULT result) : hr(result), description(Utf8(Platform::TakeErrorDescription().value_or(L""))) {
  if (hr >= Sdk::kParseError && hr <= Sdk::kOtherFlavorRunning) {
    EXPECT_NE(description, "") << "SDK error " << hr - Sdk::kParseError << " has lost its description";
  }
}

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << outcome.hr << Platform::Format(" (%#lx) ", outcome.hr) << outcome.description;
}

Client::Client() { Platform::ThrowIfFailed(Platform::CreateInstance(CLSID_RequestProcessor3, processor)); }

Outcome Client::Open(const std::string& appName) const {
  return processor->OpenConnection(Bstr("id-1").Get(), Bstr(appName).Get());
}

Outcome Client::Open2(long type) const {
  return processor->OpenConnection2(Bstr("id-1").Get(), Bstr("Ledger").Get(),
                                    std::bit_cast<FWXMLRPConnectionType>(type));
}

Outcome Client::Begin(const std::string& file, long mode) {
  return processor->BeginSession(Bstr(file).Get(), std::bit_cast<FWFileMode>(mode), ticket.Put());
}

Outcome Client::Begin2(const std::string& file, long mode) {
  return processor->BeginSession2(Bstr(file).Get(), std::bit_cast<FWFileMode>(mode), ticket.Put());
}

Outcome Client::Request(const std::string& request) {
  return processor->ProcessRequest(ticket.Get(), Bstr(request).Get(), answer.Put());
}

Outcome Client::AskFileName() { return processor->GetCurrentCompanyFileName(ticket.Get(), answer.Put()); }

Outcome Client::Subscribe() {
  return processor->ProcessSubscription(Bstr("<FWXML><SubscriptionMsgsRq/></FWXML>").Get(), answer.Put());
}

void Client::Connect() {
  ASSERT_EQ(Open(), S_OK);
  ASSERT_EQ(Begin(), S_OK) << LastError();
}

long Client::ConnectionType() const {
  FWXMLRPConnectionType type = unknown;
  EXPECT_EQ(processor->get_ConnectionType(&type), S_OK);
  return type;
}

std::string Client::LastError() const {
  Platform::Bstr text;
  EXPECT_EQ(processor->GetFWLastError(text.Put()), S_OK);
  const std::string whole = Utf8(text.View());
  const size_t start = whole.find("Line: ");
  return start == whole.npos ? whole : whole.substr(start);
}
