#include "platform/com_server.h"

#include <algorithm>
#include <string>

#include "platform/com_error.h"
#include "platform/com_object.h"
#include "platform/com_types.h"
#include "platform/module.h"
#include "platform/registry.h"

namespace Platform {
namespace {

class ClassFactory : public IClassFactory {
 public:
  explicit ClassFactory(ObjectCreator create) : create_(std::move(create)) {}

  void* FindInterface(REFIID id) { return Platform::FindInterface<IClassFactory>(this, id); }

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID id, void** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    return ComBoundary([&] { return create_(outer, id, result); });
  }

  STDMETHODIMP LockServer(BOOL lock) override {
    lock ? ServerLock::Add() : ServerLock::Remove();
    return S_OK;
  }

 private:
  ObjectCreator create_;
};

TLIBATTR AttributesOf(ITypeLib& library) {
  TLIBATTR* borrowed = nullptr;
  ThrowIfFailed(library.GetLibAttr(&borrowed));
  const TLIBATTR attributes = *borrowed;
  library.ReleaseTLibAttr(borrowed);
  return attributes;
}

void SetClassesValue(const std::wstring& key, const std::wstring& text, const wchar_t* name = nullptr) {
  const LSTATUS status = WriteRegistryText(HKEY_CLASSES_ROOT, key, name, text);
  ThrowIfFailed(HRESULT_FROM_WIN32(status));
}

void DeleteClassesKey(const std::wstring& key) {
  const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  if (status != ERROR_FILE_NOT_FOUND) ThrowIfFailed(HRESULT_FROM_WIN32(status));
}

std::wstring ClassKey(const ServerClass& entry) { return L"CLSID\\" + GuidText(entry.id); }

void RegisterClassKeys(const ServerClass& entry, const std::wstring& modulePath, REFGUID libraryId) {
  const std::wstring independent = entry.versionIndependentProgId;
  for (const std::wstring& progId : {std::wstring(entry.progId), independent}) {
    SetClassesValue(progId, entry.description);
    SetClassesValue(progId + L"\\CLSID", GuidText(entry.id));
  }
  SetClassesValue(independent + L"\\CurVer", entry.progId);

  const std::wstring key = ClassKey(entry);
  SetClassesValue(key, entry.description);
  SetClassesValue(key + L"\\ProgID", entry.progId);
  SetClassesValue(key + L"\\VersionIndependentProgID", independent);
  SetClassesValue(key + L"\\InprocServer32", modulePath);
  SetClassesValue(key + L"\\InprocServer32", L"Apartment", L"ThreadingModel");
  SetClassesValue(key + L"\\TypeLib", GuidText(libraryId));
}

void UnregisterOwnTypeLibrary() {
  const TLIBATTR library = AttributesOf(*LoadOwnTypeLibrary());
  Bstr path;
  if (FAILED(
          QueryPathOfRegTypeLib(library.guid, library.wMajorVerNum, library.wMinorVerNum, library.lcid, path.Put()))) {
    return;
  }
  ThrowIfFailed(
      UnRegisterTypeLib(library.guid, library.wMajorVerNum, library.wMinorVerNum, library.lcid, library.syskind));
}

}  // namespace

ComPtr<IClassFactory> MakeClassFactory(ObjectCreator create) { return MakeComObject<ClassFactory>(std::move(create)); }

HRESULT GetClassObject(std::span<const ServerClass> classes, REFCLSID classId, REFIID id, void** result) noexcept {
  if (!result) return E_POINTER;
  *result = nullptr;
  const auto entry = std::ranges::find_if(classes, [&](const ServerClass& each) { return each.id == classId; });
  if (entry == classes.end()) return CLASS_E_CLASSNOTAVAILABLE;

  // Each load and unload of the C++ run time leaks a TLS slot, and COM unloads servers at every CoUninitialize:
  // a long-lived client would run out of slots and abort.
  PinThisModule();
  return ComBoundary([&] { return MakeClassFactory(entry->create)->QueryInterface(id, result); });
}

HRESULT CanUnloadNow() noexcept { return ServerLock::Count() == 0 ? S_OK : S_FALSE; }

HRESULT RegisterServer(std::span<const ServerClass> classes) noexcept {
  return ComBoundary([&] {
    std::wstring path = ModulePath(ThisModule());
    const ComPtr<ITypeLib> library = LoadOwnTypeLibrary();
    for (const ServerClass& entry : classes) RegisterClassKeys(entry, path, AttributesOf(*library).guid);
    return RegisterTypeLib(library.Get(), path.data(), nullptr);
  });
}

HRESULT UnregisterServer(std::span<const ServerClass> classes) noexcept {
  return ComBoundary([&] {
    for (const ServerClass& entry : classes) {
      DeleteClassesKey(entry.progId);
      DeleteClassesKey(entry.versionIndependentProgId);
      DeleteClassesKey(ClassKey(entry));
    }
    UnregisterOwnTypeLibrary();
    return S_OK;
  });
}

ComPtr<ITypeLib> LoadOwnTypeLibrary() {
  ComPtr<ITypeLib> library;
  ThrowIfFailed(LoadTypeLibEx(ModulePath(ThisModule()).c_str(), REGKIND_NONE, library.Put()));
  return library;
}

}  // namespace Platform
