// The objects that a client receives when the company file is opened for it.

#include "standin/host/host_object.h"
#include "standin/host/objects.h"

namespace StandIn {
namespace {

class AppInfo : public HostObject<SDKSessionAuthPrefs> {
 public:
  AppInfo(Host& host, Client client) : HostObject(host, "AppInfo"), client_(std::move(client)) {}

  void* FindInterface(REFIID id) { return Find<ISDK3rdPartyAppInfo, ISDK3rdPartyAppInfo2>(id); }

  STDMETHODIMP get_AppID(BSTR* appId) override {
    return Give(__func__, appId, [&] { return client_.appId; });
  }
  STDMETHODIMP get_AppName(BSTR* appName) override {
    return Give(__func__, appName, [&] { return client_.appName; });
  }
  STDMETHODIMP get_CertificateIssuer(BSTR* issuer) override {
    return Give(__func__, issuer, [&] { return client_.issuer; });
  }
  STDMETHODIMP get_SerialNumber(BSTR* serialNumber) override {
    return Give(__func__, serialNumber, [&] { return client_.serialNumber; });
  }
  STDMETHODIMP get_DeveloperName(BSTR* developerName) override {
    return Give(__func__, developerName, [&] { return client_.subject; });
  }

  STDMETHODIMP get_IsAccessAllowed(VARIANT_BOOL* allowed) override {
    return Give(__func__, allowed, [&] { return host_.accessAllowed; });
  }
  STDMETHODIMP get_IsAccessAllowed2(long processId, VARIANT_BOOL* allowed) override {
    return Give(__func__, std::tuple(processId), allowed, [&] { return host_.accessAllowed; });
  }
  STDMETHODIMP get_MayReadSensitiveData(VARIANT_BOOL* allowed) override {
    return Give(__func__, allowed, [&] { return Granted().personalData == Preferences::kRequired; });
  }
  STDMETHODIMP get_MayRunUnattended(VARIANT_BOOL* allowed) override {
    return Give(__func__, allowed, [&] { return Granted().unattendedMode == Preferences::kRequired; });
  }

  STDMETHODIMP get_IsReadOnly(VARIANT_BOOL* isReadOnly) override {
    return Give(__func__, isReadOnly, [&] { return Granted().readOnly; });
  }
  STDMETHODIMP get_UnattendedModePref(long* preference) override {
    return Give(__func__, preference, [&] { return Granted().unattendedMode; });
  }
  STDMETHODIMP get_PersonalDataPref(long* preference) override {
    return Give(__func__, preference, [&] { return Granted().personalData; });
  }

 private:
  Preferences Granted() const { return host_.grantedPreferences.value_or(client_.preferences); }

  const Client client_;
};

class UsageSink : public HostObject<IUsageSink> {
 public:
  explicit UsageSink(Host& host) : HostObject(host, "UsageSink") {}

  STDMETHODIMP RecordEvent(long eventCode, BSTR record) override {
    return Do(__func__, std::tuple(eventCode, record), [&] { host_.ShowUsageRecord(Platform::BstrView(record)); });
  }
};

class CompanyFile : public HostObject<ICompanyFile17> {
 public:
  explicit CompanyFile(Host& host) : HostObject(host, "CompanyFile") {}

  void* FindInterface(REFIID id) { return Find<ICompanyFile>(id); }

  STDMETHODIMP get_UsageSink(IUsageSink** sink) override {
    return Give(__func__, sink, [&] { return MakeHostObject<IUsageSink, UsageSink>(host_); });
  }
};

}  // namespace

Platform::ComPtr<ISDK3rdPartyAppInfo> MakeAppInfo(Host& host, Client client) {
  return MakeHostObject<ISDK3rdPartyAppInfo, AppInfo>(host, std::move(client));
}

Platform::ComPtr<ICompanyFile> MakeCompanyFile(Host& host) { return MakeHostObject<ICompanyFile, CompanyFile>(host); }

}  // namespace StandIn
