// The host's request processor in its five generations, and the preferences that the fourth takes.

#include "standin/host/host_object.h"
#include "standin/host/objects.h"

namespace StandIn {
namespace {

using Platform::ComPtr;

std::wstring Text(BSTR text) { return std::wstring(Platform::BstrView(text)); }

class AuthPrefSettings : public HostObject<SDKAuthPrefSettings2> {
 public:
  explicit AuthPrefSettings(Host& host) : HostObject(host, "AuthPrefSettings") {}

  // What was put into an object that CreateAuthPrefSettings made; the defaults for any other.
  static Preferences Of(SDKAuthPrefSettings* settings) {
    ComPtr<SDKAuthPrefSettings2> own;
    if (!settings || FAILED(settings->QueryInterface(kOwnId, own.PutVoid()))) return {};
    return static_cast<AuthPrefSettings&>(*own).preferences_;
  }

  void* FindInterface(REFIID id) { return Find<SDKAuthPrefSettings>(id == kOwnId ? IID_SDKAuthPrefSettings2 : id); }

  STDMETHODIMP Initialize() override {
    return Do(__func__, std::tuple(), [&] { preferences_ = {}; });
  }
  STDMETHODIMP PutIsReadOnly(VARIANT_BOOL isReadOnly) override {
    return Do(__func__, std::tuple(isReadOnly), [&] { preferences_.readOnly = isReadOnly != VARIANT_FALSE; });
  }
  STDMETHODIMP PutUnattendedModePref(long preference) override {
    return Do(__func__, std::tuple(preference), [&] { preferences_.unattendedMode = preference; });
  }
  STDMETHODIMP PutPersonalDataPref(long preference) override {
    return Do(__func__, std::tuple(preference), [&] { preferences_.personalData = preference; });
  }
  STDMETHODIMP PutAuthFlags(long authFlags) override {
    return Do(__func__, std::tuple(authFlags), [&] { preferences_.authFlags = authFlags; });
  }

 private:
  // No proxy exists for this id, so only the object itself can answer it.
  static constexpr IID kOwnId = {0x5c1f7a42, 0x9be3, 0x4d06, {0xa8, 0x71, 0x3e, 0xd2, 0x64, 0x0b, 0xc9, 0x15}};

  Preferences preferences_;
};

class RequestProcessor : public HostObject<SDKRequestProcessor5> {
 public:
  explicit RequestProcessor(Host& host) : HostObject(host, "RequestProcessor") {}

  void* FindInterface(REFIID id) {
    int generation = 1;
    for (const IID& newer :
         {IID_SDKRequestProcessor2, IID_SDKRequestProcessor3, IID_SDKRequestProcessor4, IID_SDKRequestProcessor5}) {
      if (++generation > host_.generation && id == newer) return nullptr;
    }
    return Find<SDKRequestProcessor, SDKRequestProcessor2, SDKRequestProcessor3, SDKRequestProcessor4>(id);
  }

  STDMETHODIMP get_SupportedVersions(SAFEARRAY** versions) override {
    return Give(__func__, versions, [&] { return host_.fwxmlVersions; });
  }
  STDMETHODIMP CreateAuthPrefSettings(SDKAuthPrefSettings** settings) override {
    return Give(__func__, settings, [&] { return MakeHostObject<SDKAuthPrefSettings, AuthPrefSettings>(host_); });
  }

  STDMETHODIMP SDKOpenFile2(BSTR fileName, long mode, BSTR appId, BSTR callerName, long certificateState,
                            DATE issueDate, DATE expiryDate, BSTR issuer, BSTR subject, BSTR serialNumber,
                            long trustedCaller, ISDK3rdPartyAppInfo** appInfo, ICompanyFile** companyFile) override {
    const std::tuple inputs(fileName, mode, appId, callerName, certificateState, issueDate, expiryDate, issuer, subject,
                            serialNumber, trustedCaller);
    return Open(__func__, inputs, nullptr, appInfo, companyFile);
  }
  STDMETHODIMP SDKOpenFile3(BSTR fileName, long mode, BSTR appId, BSTR appName, long certificateState, DATE issueDate,
                            DATE expiryDate, BSTR issuer, BSTR subject, BSTR serialNumber, BSTR description,
                            long trustedCaller, long processId, ISDK3rdPartyAppInfo** appInfo,
                            ICompanyFile** companyFile) override {
    const std::tuple inputs(fileName, mode, appId, appName, certificateState, issueDate, expiryDate, issuer, subject,
                            serialNumber, description, trustedCaller, processId);
    return Open(__func__, inputs, nullptr, appInfo, companyFile);
  }
  STDMETHODIMP SDKOpenFile4(BSTR fileName, long mode, BSTR appId, BSTR appName, long certificateState, DATE issueDate,
                            DATE expiryDate, BSTR issuer, BSTR subject, BSTR serialNumber, BSTR description,
                            long trustedCaller, long processId, SDKAuthPrefSettings* settings,
                            ISDK3rdPartyAppInfo** appInfo, ICompanyFile** companyFile) override {
    const std::tuple inputs(fileName, mode, appId, appName, certificateState, issueDate, expiryDate, issuer, subject,
                            serialNumber, description, trustedCaller, processId, settings);
    return Open(__func__, inputs, settings, appInfo, companyFile);
  }

  STDMETHODIMP ProcessXMLRequest(BSTR fileName, BSTR request, ICompanyFile* companyFile, long processId, BSTR appName,
                                 BSTR* response) override {
    return Process(__func__, std::tuple(fileName, request, companyFile, processId, appName), request, response);
  }
  STDMETHODIMP ProcessXMLRequest2(BSTR fileName, BSTR request, ICompanyFile* companyFile, ISDK3rdPartyAppInfo* appInfo,
                                  long processId, BSTR* response) override {
    return Process(__func__, std::tuple(fileName, request, companyFile, appInfo, processId), request, response);
  }
  STDMETHODIMP ProcessXMLRequest3(BSTR fileName, BSTR request, ICompanyFile* companyFile, ISDK3rdPartyAppInfo* appInfo,
                                  long processId, BSTR* response) override {
    return Process(__func__, std::tuple(fileName, request, companyFile, appInfo, processId), request, response);
  }
  STDMETHODIMP ProcessXMLRequest5(BSTR fileName, BSTR request, ICompanyFile* companyFile, ISDK3rdPartyAppInfo* appInfo,
                                  long processId, BSTR ticket, BSTR* response) override {
    return Process(__func__, std::tuple(fileName, request, companyFile, appInfo, processId, ticket), request, response);
  }

  STDMETHODIMP SDKCloseFile2() override {
    return Do(__func__, std::tuple(), [&] { host_.EndSession(); });
  }
  STDMETHODIMP SDKCloseFile5(BSTR ticket) override {
    return Do(__func__, std::tuple(ticket), [&] { host_.EndSession(); });
  }

 private:
  // Every generation's inputs begin alike.
  enum OpenInput { kFileName, kMode, kAppId, kAppName, kState, kIssued, kExpires, kIssuer, kSubject, kSerialNumber };

  template <class Inputs>
  HRESULT Open(const char* method, const Inputs& inputs, SDKAuthPrefSettings* settings, ISDK3rdPartyAppInfo** appInfo,
               ICompanyFile** companyFile) {
    return Give(method, inputs, companyFile, [&] {
      if (!appInfo) throw Platform::ComError(E_POINTER);
      host_.BeginSession(Text(get<kFileName>(inputs)), get<kMode>(inputs));
      *appInfo = Detached(MakeAppInfo(
          host_, {Text(get<kAppId>(inputs)), Text(get<kAppName>(inputs)), Text(get<kIssuer>(inputs)),
                  Text(get<kSubject>(inputs)), Text(get<kSerialNumber>(inputs)), AuthPrefSettings::Of(settings)}));
      return MakeCompanyFile(host_);
    });
  }

  template <class Inputs>
  HRESULT Process(const char* method, const Inputs& inputs, BSTR request, BSTR* response) {
    return Give(method, inputs, response,
                [&] { return host_.ProcessRequest(Platform::BstrView(request), host_.CurrentFile().company); });
  }
};

}  // namespace

ComPtr<SDKRequestProcessor> MakeRequestProcessor(Host& host) {
  return MakeHostObject<SDKRequestProcessor, RequestProcessor>(host);
}

}  // namespace StandIn
