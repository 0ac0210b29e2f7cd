// The application object, and the two small objects that hang on it.

#include "standin/host/host_object.h"
#include "standin/host/objects.h"

namespace StandIn {
namespace {

using Platform::BstrView;

class Version : public HostObject<IHostVersion> {
 public:
  explicit Version(Host& host) : HostObject(host, "Version") {}

  STDMETHODIMP get_Major(short* majorVersion) override {
    return Give(__func__, majorVersion, [&] { return host_.product.majorVersion; });
  }
};

class Commands : public HostObject<GlobalCommands> {
 public:
  explicit Commands(Host& host) : HostObject(host, "GlobalCommands") {}

  STDMETHODIMP Execute(BSTR command) override {
    return Do(__func__, std::tuple(command), [&] { host_.Execute(BstrView(command)); });
  }
  STDMETHODIMP CloseInstance(short majorVersion, long* closed) override {
    return Give(__func__, std::tuple(majorVersion), closed, [&] { return long{host_.CloseInstance(majorVersion)}; });
  }
};

class Application : public HostObject<IApp5> {
 public:
  explicit Application(Host& host) : HostObject(host, "Application") {}

  void* FindInterface(REFIID id) { return Find<IHostApplication>(id); }

  STDMETHODIMP get_Version(IHostVersion** version) override {
    return Give(__func__, version, [&] { return MakeHostObject<IHostVersion, Version>(host_); });
  }
  STDMETHODIMP get_ProductSKUName(BSTR* skuName) override {
    return Give(__func__, skuName, [&] { return host_.product.skuName; });
  }
  STDMETHODIMP get_GlobalCommands(GlobalCommands** commands) override {
    return Give(__func__, commands, [&] { return MakeHostObject<GlobalCommands, Commands>(host_); });
  }
  STDMETHODIMP get_RequestProcessor(SDKRequestProcessor** processor) override {
    return Give(__func__, processor, [&] { return MakeRequestProcessor(host_); });
  }

  STDMETHODIMP get_CompanyFileIsOpen(VARIANT_BOOL* isOpen) override {
    return Give(__func__, isOpen, [&] { return host_.openFile.has_value(); });
  }
  STDMETHODIMP get_CurrentOrPreviousCompanyFileName(BSTR* fileName) override {
    return Give(__func__, fileName, [&] { return host_.CurrentOrPreviousFile(); });
  }
  STDMETHODIMP get_CompanyFileOpenMode(long* mode) override {
    return Give(__func__, mode, [&] { return host_.CurrentFile().mode; });
  }

  STDMETHODIMP SDKOpenFile(BSTR fileName, long mode, BSTR appId, BSTR callerName, long certificateState, DATE issueDate,
                           DATE expiryDate, BSTR issuer, BSTR subject, BSTR serialNumber, long trustedCaller,
                           ICompanyFile** companyFile) override {
    const std::tuple inputs(fileName, mode, appId, callerName, certificateState, issueDate, expiryDate, issuer, subject,
                            serialNumber, trustedCaller);
    return Give(__func__, inputs, companyFile, [&] {
      host_.BeginSession(std::wstring(BstrView(fileName)), mode);
      return MakeCompanyFile(host_);
    });
  }
  STDMETHODIMP SDKCloseFile() override {
    return Do(__func__, std::tuple(), [&] { host_.EndSession(); });
  }

  STDMETHODIMP SetSDKAppName(BSTR appName) override {
    return Do(__func__, std::tuple(appName), [] {});
  }
  STDMETHODIMP AttachSDKClient(BSTR appName) override {
    return Do(__func__, std::tuple(appName), [&] { ++host_.attachedClients; });
  }
  STDMETHODIMP DetachSDKClient(BSTR appName) override {
    return Do(__func__, std::tuple(appName), [&] { --host_.attachedClients; });
  }
  STDMETHODIMP get_SDKClientCount(long* count) override {
    return Give(__func__, count, [&] { return host_.attachedClients; });
  }
};

}  // namespace

Platform::ComPtr<IUnknown> MakeApplication(Host& host) { return MakeHostObject<IUnknown, Application>(host); }

}  // namespace StandIn
