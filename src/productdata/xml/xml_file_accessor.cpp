#include "productdata/xml/xml_file_accessor.h"

#include <shlobj.h>
#include <shlwapi.h>

#include "platform/path.h"
#include "productdata/xml/store_files.h"

bool CFWXMLDataFileAccessor::GetDocument(Platform::XmlDocument& document, StoreType store, AccessMode mode,
                                         DataStatus& status) {
  std::call_once(comInitialised_, [] { CoInitialize(nullptr); });
  status = files_.contains(store) ? DataStatus::Ok : OpenStore(store, mode);
  return status == DataStatus::Ok && files_.at(store)->GetDocument(document);
}

DataStatus CFWXMLDataFileAccessor::OpenStore(StoreType store, AccessMode mode) {
  const std::string path = GetStoreFilePath(store);
  if (path.empty() || path.size() > MAX_PATH) return DataStatus::NotOpen;
  if (!EnsureStoreFolder(path, mode)) return DataStatus::Refused;
  auto file = std::make_unique<CFWXMLDataFile>(store, path);
  if (!file->HasDocument()) return DataStatus::NotOpen;
  files_.emplace(store, std::move(file));
  return DataStatus::Ok;
}

bool CFWXMLDataFileAccessor::EnsureStoreFolder(const std::string& path, AccessMode mode) {
  if (PathFileExistsA(path.c_str())) return true;
  if (IsReadOnly(mode)) return false;
  const std::string folder = path.substr(0, Platform::FolderLength(path, "\\/"));
  const int error = SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
  return error == ERROR_SUCCESS || error == ERROR_ALREADY_EXISTS;
}

DataStatus CFWXMLDataFileAccessor::WithFile(StoreType store, AccessMode mode, bool (CFWXMLDataFile::*operation)()) {
  if (IsReadOnly(mode)) return DataStatus::Refused;
  const auto entry = files_.find(store);
  if (entry == files_.end()) return DataStatus::NotOpen;
  return (*entry->second.*operation)() ? DataStatus::Ok : DataStatus::Refused;
}

DataStatus CFWXMLDataFileAccessor::LockStore(StoreType store, AccessMode mode) {
  return WithFile(store, mode, &CFWXMLDataFile::LockStoreFile);
}

DataStatus CFWXMLDataFileAccessor::UnlockStore(StoreType store, AccessMode mode) {
  return WithFile(store, mode, &CFWXMLDataFile::UnlockStoreFile);
}

DataStatus CFWXMLDataFileAccessor::ReloadStore(StoreType store, AccessMode mode) {
  return WithFile(store, mode, &CFWXMLDataFile::Reload);
}

DataStatus CFWXMLDataFileAccessor::SaveStore(StoreType store, AccessMode mode) {
  return WithFile(store, mode, &CFWXMLDataFile::Save);
}

CXMLFileLocker::CXMLFileLocker(StoreType store, AccessMode mode)
    : store_(store), mode_(mode), status_(CFWXMLDataFileAccessor::Instance().LockStore(store, mode)) {}

CXMLFileLocker::~CXMLFileLocker() {
  if (status_ == DataStatus::Ok) CFWXMLDataFileAccessor::Instance().UnlockStore(store_, mode_);
}
