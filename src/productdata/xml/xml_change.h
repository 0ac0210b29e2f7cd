#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "productdata/xml/xml_file_accessor.h"
#include "productdata/xml/xml_path.h"

// One change to a store, all or nothing. It holds the file lock, starts from what the file holds now, and takes its
// edits out of the shared document again unless they were saved. The edits throw ComError.
class XmlChange {
 public:
  XmlChange(StoreType store, AccessMode mode);
  ~XmlChange();

  // Refused without the right to write or without the lock, NotOpen without a sound file. Edit only when it is Ok.
  DataStatus Status() const { return status_; }
  const Platform::XmlDocument& Document() const { return document_; }

  Platform::XmlNode AppendElement(const Platform::XmlNode& parent, const XmlStep& step);
  void Remove(const Platform::XmlNode& node);
  void SetAttributeText(const Platform::XmlNode& element, const wchar_t* name, const std::string& text);
  // The key of a version or flavor element; the whole content of any other.
  void SetElementText(const Platform::XmlNode& element, const std::string& text);

  [[nodiscard]] DataStatus Save();

 private:
  DataStatus Begin();
  void Append(const Platform::XmlNode& parent, const Platform::XmlNode& child);

  const StoreType store_;
  const AccessMode mode_;
  std::optional<CXMLFileLocker> locker_;
  Platform::XmlDocument document_;
  std::vector<std::function<void()>> undoSteps_;
  const DataStatus status_;
};
