// The objects that find or start a host, and the information objects they hand out.

#include "standin/host/host_object.h"
#include "standin/host/objects.h"

namespace StandIn {
namespace {

using Platform::BstrView;
using Platform::ComPtr;

template <class Interface>
class VersionInfo : public HostObject<Interface> {
 public:
  VersionInfo(Host& host, const char* name, Product product)
      : HostObject<Interface>(host, name), product_(std::move(product)) {}

  void* FindInterface(REFIID id) { return this->template Find<IVersionInfo>(id); }

  STDMETHODIMP get_Flavor(BSTR* flavor) override {
    return this->Give(__func__, flavor, [&] { return product_.flavor; });
  }
  STDMETHODIMP get_MajorVersion(short* version) override {
    return this->Give(__func__, version, [&] { return product_.majorVersion; });
  }
  STDMETHODIMP get_DataFileVersion(short* version) override {
    return this->Give(__func__, version, [&] { return product_.dataFileVersion; });
  }
  STDMETHODIMP get_ReleaseNumber(short* number) override {
    return this->Give(__func__, number, [&] { return product_.releaseNumber; });
  }
  STDMETHODIMP get_SKUName(BSTR* name) override {
    return this->Give(__func__, name, [&] { return product_.skuName; });
  }

 protected:
  const Product product_;
};

class DataFileInfo : public VersionInfo<IDataFileInfo> {
 public:
  DataFileInfo(Host& host, const Company& company) : VersionInfo(host, "DataFileInfo", company.writtenBy) {}

  STDMETHODIMP CanBeOpenedBy(BSTR skuName, long* canOpen) override {
    return Give(__func__, std::tuple(skuName), canOpen, [&] { return long{BstrView(skuName) == product_.skuName}; });
  }
};

class InstanceInfo : public VersionInfo<IRunningInstanceInfo> {
 public:
  using VersionInfo::VersionInfo;

  STDMETHODIMP get_Application(IUnknown** application) override {
    return Give(__func__, application, [&] { return host_.Application(); });
  }
};

ComPtr<IRunningInstanceInfo> DescribeRunning(Host& host) {
  return MakeHostObject<IRunningInstanceInfo, InstanceInfo>(host, "RunningInstanceInfo", host.product);
}

class InstallationInfo : public VersionInfo<InstallationInfo3> {
 public:
  explicit InstallationInfo(Host& host) : VersionInfo(host, "InstallationInfo", host.product) {}

  void* FindInterface(REFIID id) { return Find<IVersionInfo, IInstallationInfo, InstallationInfo2>(id); }

  STDMETHODIMP Launch(IRunningInstanceInfo** instance) override {
    return Give(__func__, instance, [&] { return Start(L""); });
  }
  STDMETHODIMP LaunchWithCommandLine(BSTR commandLine, IRunningInstanceInfo** instance) override {
    return Give(__func__, std::tuple(commandLine), instance, [&] { return Start(BstrView(commandLine)); });
  }
  STDMETHODIMP Launch2(IRunningInstanceInfo** instance) override {
    return Give(__func__, instance, [&] { return Start(L""); });
  }

 private:
  ComPtr<IRunningInstanceInfo> Start(std::wstring_view arguments) {
    host_.Start(std::wstring(arguments));
    return DescribeRunning(host_);
  }
};

class LocatorObject : public HostObject<ICoLocatorClient> {
 public:
  explicit LocatorObject(Host& host) : HostObject(host, "Locator") {}

  STDMETHODIMP SmartGetFenwold(IUnknown** application) override {
    return Give(__func__, application, [&] {
      if (!host_.IsRunning()) host_.Start(L"");
      return host_.Application();
    });
  }
};

class InstanceFinderObject : public HostObject<IInstanceFinder, GlobalCommands> {
 public:
  explicit InstanceFinderObject(Host& host) : HostObject(host, "InstanceFinder") {}

  STDMETHODIMP GetDataFileInfo(BSTR filePath, IDataFileInfo** info) override {
    return Give(__func__, std::tuple(filePath), info, [&] {
      return MakeHostObject<IDataFileInfo, DataFileInfo>(host_, ReadCompanyFile(BstrView(filePath)));
    });
  }
  STDMETHODIMP GetExecutableInfo(BSTR executablePath, IRunningInstanceInfo** info) override {
    return Give(__func__, std::tuple(executablePath), info, [&] {
      const Product product = host_.executableProduct.value_or(host_.product);
      return MakeHostObject<IRunningInstanceInfo, InstanceInfo>(host_, "ExecutableInfo", product);
    });
  }

  STDMETHODIMP Execute(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP CloseInstance(short majorVersion, long* closed) override {
    return Give(__func__, std::tuple(majorVersion), closed, [&] { return long{host_.CloseInstance(majorVersion)}; });
  }
};

class RunningInstanceFinderObject : public HostObject<IRunningInstanceFinder2> {
 public:
  explicit RunningInstanceFinderObject(Host& host) : HostObject(host, "RunningInstanceFinder") {}

  void* FindInterface(REFIID id) { return Find<IRunningInstanceFinder>(id); }

  STDMETHODIMP FindAny(IRunningInstanceInfo** instance) override {
    return Give(__func__, instance, [&] { return RunningIf(true); });
  }
  STDMETHODIMP FindByVersion(short majorVersion, IRunningInstanceInfo** instance) override {
    return Give(__func__, std::tuple(majorVersion), instance,
                [&] { return RunningIf(majorVersion == host_.product.majorVersion); });
  }
  STDMETHODIMP FindByVersionAndFlavor(short majorVersion, BSTR flavor, IRunningInstanceInfo** instance) override {
    return Give(__func__, std::tuple(majorVersion, flavor), instance, [&] {
      return RunningIf(majorVersion == host_.product.majorVersion && BstrView(flavor) == host_.product.flavor);
    });
  }

 private:
  ComPtr<IRunningInstanceInfo> RunningIf(bool matches) {
    return matches && host_.IsRunning() ? DescribeRunning(host_) : nullptr;
  }
};

class InstallationFinderObject : public HostObject<IInstallationFinder> {
 public:
  explicit InstallationFinderObject(Host& host) : HostObject(host, "InstallationFinder") {}

  STDMETHODIMP FindForDataFile(BSTR filePath, long option1, long option2, long option3,
                               IInstallationInfo** installation) override {
    return Give(__func__, std::tuple(filePath, option1, option2, option3), installation,
                [&] { return MakeHostObject<IInstallationInfo, InstallationInfo>(host_); });
  }
};

}  // namespace

ComPtr<IUnknown> MakeLocator(Host& host) { return MakeHostObject<IUnknown, LocatorObject>(host); }

ComPtr<IUnknown> MakeInstanceFinder(Host& host) { return MakeHostObject<IUnknown, InstanceFinderObject>(host); }

ComPtr<IUnknown> MakeRunningInstanceFinder(Host& host) {
  return MakeHostObject<IUnknown, RunningInstanceFinderObject>(host);
}

ComPtr<IUnknown> MakeInstallationFinder(Host& host) { return MakeHostObject<IUnknown, InstallationFinderObject>(host); }

}  // namespace StandIn
