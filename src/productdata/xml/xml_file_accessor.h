// The process's XML store files. They belong to the thread that first asks for a document: COM is initialised there,
// and stays so, because the documents live until the process ends.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "productdata/singleton.h"
#include "productdata/xml/xml_data_file.h"

class CFWXMLDataFileAccessor : public Singleton<CFWXMLDataFileAccessor> {
 public:
  // A missing file is created in a mode that may write, and is Refused otherwise. A file that changed and cannot be
  // read again gives false with status Ok. A failure leaves `document` as it was.
  bool GetDocument(Platform::XmlDocument& document, StoreType store, AccessMode mode, DataStatus& status);

  // These answer NotOpen for a store whose document was never handed out, and Refused for every other failure.
  [[nodiscard]] DataStatus LockStore(StoreType store, AccessMode mode);
  DataStatus UnlockStore(StoreType store, AccessMode mode);
  [[nodiscard]] DataStatus ReloadStore(StoreType store, AccessMode mode);
  [[nodiscard]] DataStatus SaveStore(StoreType store, AccessMode mode);

 private:
  static bool EnsureStoreFolder(const std::string& path, AccessMode mode);
  DataStatus OpenStore(StoreType store, AccessMode mode);
  DataStatus WithFile(StoreType store, AccessMode mode, bool (CFWXMLDataFile::*operation)());

  std::once_flag comInitialised_;
  std::map<StoreType, std::unique_ptr<CFWXMLDataFile>> files_;
};

// Holds a store's file lock for a scope, if it can be had.
class CXMLFileLocker {
 public:
  CXMLFileLocker(StoreType store, AccessMode mode);
  CXMLFileLocker(const CXMLFileLocker&) = delete;
  CXMLFileLocker& operator=(const CXMLFileLocker&) = delete;
  ~CXMLFileLocker();

  DataStatus Status() const { return status_; }

 private:
  const StoreType store_;
  const AccessMode mode_;
  const DataStatus status_;
};
