#pragma once

#include "platform/windows.h"

#include <optional>
#include <string>

#include "platform/handle.h"
#include "platform/xml.h"
#include "productdata/stores.h"

// One store's file and the document that all its nodes share. The file is open only while it is read, written or
// locked. Other programs take the same lock, on the whole file, before they change it.
class CFWXMLDataFile {
 public:
  // Loads at once, and creates a missing file. HasDocument tells whether that worked.
  CFWXMLDataFile(StoreType store, std::string path);
  ~CFWXMLDataFile();

  bool HasDocument() const { return bool(document_); }
  // Reloads first when the file's time has changed. A failure leaves `document` as it was.
  [[nodiscard]] bool GetDocument(Platform::XmlDocument& document);
  // Brings the document up to date with the file, whatever its time says.
  [[nodiscard]] bool Reload();
  // Needs the lock. A failure leaves the file as it was.
  [[nodiscard]] bool Save();

  // The lock nests. Taking it gives up after half a second; unlocking answers whether the file is now free.
  [[nodiscard]] bool LockStoreFile();
  bool UnlockStoreFile();

 private:
  void Load();
  bool CreateFromTemplate();
  bool ReadDocument();
  bool Adopt(std::string content, const std::string& text);

  bool OpenFile(bool create);
  void CloseIfUnlocked();
  std::optional<uint64_t> WriteTime() const;
  bool HasChanged() const;
  void RecordWriteTime();

  const StoreType store_;
  const std::string path_;
  Platform::KernelHandle file_;
  uint32_t lockCount_ = 0;

  Platform::XmlDocument document_;
  // The file as it was when the document last matched it.
  std::string content_;
  std::optional<uint64_t> writeTime_;
};
