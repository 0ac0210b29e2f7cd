#include "settings/product_stratum_info.h"

#include "idl/host.h"
#include "platform/com_apartment.h"
#include "platform/com_error.h"
#include "platform/com_ptr.h"
#include "platform/com_types.h"
#include "platform/lifetime.h"
#include "platform/module.h"
#include "platform/text.h"

namespace Varnik::Utilities {
namespace {

using Platform::ThrowIfFailed;

// The standard product is named by year, and every other by a number of its own.
constexpr int kYearOfVersionZero = 1990;
constexpr int kCorvantisVersionLag = 10;

std::string FlavorOrNone(const std::string& flavor) { return flavor == "<NA>" ? "" : flavor; }

bool ExecutableKnowsAboutRedirection() {
  return Platform::FindExport<void()>(GetModuleHandleA(nullptr), "AppKnowsAboutFileRedirection") != nullptr;
}

}  // namespace

ProductStratumInfo::ProductStratumInfo(const std::string& version, const std::string& flavor,
                                       const std::string& product) {
  SetValues(version, flavor, product);
}

ProductStratumInfo::ProductStratumInfo(const std::string& executablePath) { SetPath(executablePath); }

void ProductStratumInfo::SetValues(const std::string& version, const std::string& flavor, const std::string& product) {
  version_ = version;
  flavor_ = FlavorOrNone(flavor);
  product_ = product;
  valid_ = true;
}

void ProductStratumInfo::SetPath(const std::string& executablePath) {
  path_ = executablePath.empty() ? Platform::ToAnsi(Platform::ModulePath(nullptr)) : executablePath;
  valid_ = false;
}

std::string ProductStratumInfo::GetVersion() {
  FillProductStratumInfo();
  return version_;
}

std::string ProductStratumInfo::GetFlavor() {
  FillProductStratumInfo();
  return flavor_;
}

std::string ProductStratumInfo::GetProductName() {
  FillProductStratumInfo();
  return product_;
}

void ProductStratumInfo::FillProductStratumInfo() {
  if (valid_ || !ExecutableKnowsAboutRedirection()) return;
  const Platform::ComApartment apartment;
  try {
    AskHost();
  } catch (const Platform::ComError&) {
    // The record stays not valid, so the next getter asks again.
  }
}

void ProductStratumInfo::AskHost() {
  Platform::ComPtr<IInstanceFinder> finder;
  ThrowIfFailed(Platform::CreateInstance(CLSID_InstanceFinder, finder));
  Platform::ComPtr<IRunningInstanceInfo> instance;
  ThrowIfFailed(finder->GetExecutableInfo(Platform::Bstr(path_).Get(), instance.Put()));
  if (!instance) return;

  short major = 0;
  Platform::Bstr flavor;
  Platform::Bstr stratum;
  ThrowIfFailed(instance->get_MajorVersion(&major));
  ThrowIfFailed(instance->get_Flavor(flavor.Put()));
  flavor_ = FlavorOrNone(flavor.ToAnsi(CP_THREAD_ACP));
  ThrowIfFailed(instance->get_SKUName(stratum.Put()));

  const bool standard = stratum.View() == L"standard_stratum";
  product_ = standard ? "Fenwold" : "Fenwold Corvantis";
  version_ = standard ? Platform::Format("%d", major + kYearOfVersionZero)
                      : Platform::Format("%d.0", major - kCorvantisVersionLag);
  valid_ = true;
}

ProductStratumInfo& CurrentProductStratumInfo() {
  static Platform::Immortal<ProductStratumInfo> identity("", "", "");
  return *identity;
}

ProductStratumInfo& ProcessProductStratumInfo() {
  static Platform::Immortal<ProductStratumInfo> identity("");
  return *identity;
}

}  // namespace Varnik::Utilities
