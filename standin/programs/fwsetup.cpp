// fwsetup.exe: installs the stand-in host from the folder of this program, as the real host's set-up would.
// It takes over the host's classes and registry keys, so it belongs in a throw-away Wine prefix.

#include "platform/windows.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/com_error.h"
#include "platform/com_types.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "standin/host/classes.h"
#include "standin/installation.h"
#include "standin/keys/development_keys.h"

namespace StandIn {
namespace {

namespace fs = std::filesystem;

// Its presence is what marks the flavor of Product as installed.
constexpr wchar_t kFlavorProgram[] = L"fwwVesko.exe";
constexpr wchar_t kRevocationListFolder[] = L"Components\\Services";

// The least that a product catalogue can hold: one product of the one flavor.
constexpr char kCatalog[] =
    "[[Format Info]]FormatVersion=1|"
    "[[Product Caption]]1=Fenwold Vesko|[[Product Name]]1=vesko|[[Product Version]]1=32|"
    "[[Product Licenses]]1=1|[[Product Add-On]]1=0|[[Product Group]]1=100|"
    "[[Attribute Caption]][[Attribute Name]][[Channel Caption]][[Channel Name]][[Country Caption]][[Country Name]]"
    "[[Group List]]100=vesko|"
    "[[Meta Data]]Product=1|Group=1|Version=1.0|";

fs::path Installed(const wchar_t* name) { return fs::path(kProgramFolder) / name; }

void SetValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text) {
  const LSTATUS status = Platform::WriteRegistryText(root, key, name, text);
  Platform::ThrowIfFailed(HRESULT_FROM_WIN32(status));
}

void CopyProgramFile(const wchar_t* name, const wchar_t* installedName) {
  const fs::path source = fs::path(Platform::ModulePath(nullptr)).replace_filename(name);
  if (!CopyFileW(source.c_str(), Installed(installedName).c_str(), FALSE)) {
    throw Platform::ComError(HRESULT_FROM_WIN32(GetLastError()));
  }
}

void WriteCatalog() {
  std::ofstream file(fs::path(kCommonFilesFolder) / "fwm3t2.dat", std::ios::binary);
  if (!(file << EncipherCatalog(kCatalog)).flush()) throw Platform::ComError(STG_E_WRITEFAULT);
}

void InstallFiles() {
  fs::create_directories(Installed(kRevocationListFolder));
  fs::create_directories(kCommonFilesFolder);
  CopyProgramFile(kHostProgram, kHostProgram);
  CopyProgramFile(kHostProgram, kFlavorProgram);
  CopyProgramFile(kFinderLibrary, kFinderLibrary);
  WriteCatalog();
  WriteCompanyFile(kDemoCompanyFile, {});
}

void RegisterClasses() {
  for (const HostClass& entry : HostClasses()) {
    const std::wstring key = L"CLSID\\" + Platform::GuidText(entry.id);
    if (entry.server == Server::HostProgram) {
      SetValue(HKEY_CLASSES_ROOT, key + L"\\LocalServer32", nullptr,
               Platform::QuoteArgument(Installed(kHostProgram).native()));
    } else if (entry.server == Server::FinderLibrary) {
      SetValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", nullptr, Installed(kFinderLibrary));
      SetValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    }
  }
  Platform::ComPtr<ITypeLib> library;
  Platform::ThrowIfFailed(LoadTypeLibEx(Installed(kHostProgram).c_str(), REGKIND_REGISTER, library.Put()));
}

void RegisterProduct() {
  const Product product;
  const std::wstring version = std::to_wstring(product.majorVersion) + L".0";
  SetValue(HKEY_LOCAL_MACHINE, L"Software\\Varnik\\Fenwold\\" + version + L"\\" + product.flavor, L"Path",
           Installed(kHostProgram));
  SetValue(HKEY_LOCAL_MACHINE, L"Software\\Varnik\\FenwoldCommon", L"CommonFilesPath", kCommonFilesFolder);
}

}  // namespace
}  // namespace StandIn

int main() {
  const HRESULT hr = Platform::ComBoundary([] {
    StandIn::InstallFiles();
    StandIn::RegisterClasses();
    StandIn::RegisterProduct();
    return S_OK;
  });
  if (SUCCEEDED(hr)) return 0;
  std::fprintf(stderr, "fwsetup: %s\n", Platform::ComError(hr).Message().c_str());
  return 1;
}
