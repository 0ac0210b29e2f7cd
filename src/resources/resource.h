// One resource of a module. Types and names are texts, or numbers made with MAKEINTRESOURCEA.
#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <memory>

#include "fileaccess/stream.h"
#include "util/status.h"
#include "util/tstring.h"

namespace Util {

enum ResourceType : WORD { kRxStringListType = 316, kStringListType = 319, kHelpOffsetType = 341 };

// Status codes. Such a status keeps the text "Succeeded"; only its code tells.
enum ResourceCode : int { kResourceNotFound = -10000, kStringNotFound = -10002 };
Status ResourceStatus(int code);

inline bool IsResourceType(const char* type, ResourceType number) { return type == MAKEINTRESOURCEA(number); }

// While this is on, a loose file takes the place of a numbered resource. Its name is the module's help offset, the type
// and the number in hexadecimal, as in 1213F0005.RXB, and it is opened through the file shims. Off at first.
void SetRxbResourceMode(bool on);
bool IsRxbResourceMode();

class ResourceImpl {
 public:
  // An RxStringListResource for the two string-list types. Never null: ask IsLoaded.
  static std::unique_ptr<ResourceImpl> Create(HINSTANCE module, const char* type, const char* name);

  // Loads at once. The module, and a type or name that is a text, must outlive this object.
  ResourceImpl(HINSTANCE module, const char* type, const char* name);
  virtual ~ResourceImpl() = default;

  const char* GetType() const { return type_; }
  // Null for a numbered resource.
  const char* GetName() const { return IS_INTRESOURCE(name_) ? nullptr : name_; }
  HINSTANCE GetModule() const { return module_; }

  size_t GetSize() const { return size_; }
  const void* Lock() const { return data_; }
  // A block of GetSize bytes, which the caller gives back with MemoryManager()->FreePtr.
  [[nodiscard]] void* CopyData() const;

  bool IsLoaded() const { return loadStatus_.IsSuccess(); }
  const Status& GetLoadStatus() const { return loadStatus_; }

 private:
  Status LoadResource();
  Status LoadRxbResource();
  Status LoadRealResource();

  const char* type_;
  const char* name_;
  HINSTANCE module_;
  FileSystem::FileImage fileImage_;
  const void* data_ = nullptr;  // in the module or in the file image
  size_t size_ = 0;
  Status loadStatus_;
};

// Entries of a 16-bit id and a null-terminated text, each at an even offset, up to the id 0xFFFF.
class RxStringListResource final : public ResourceImpl {
 public:
  using ResourceImpl::ResourceImpl;

  // The first entry with that id. One that the end of the data cuts short does not count.
  [[nodiscard]] bool FindString(uint16_t id, TString& text) const;

  // Reports its status, and gives the empty text for a miss.
  TString GetString(short id) const;
  Status GetString(short id, TString& text) const;
};

// Owns the resource that IResourceManager::LoadResource found, if any.
class Resource {
 public:
  void Reset(std::unique_ptr<ResourceImpl> loaded) { loaded_ = std::move(loaded); }
  const ResourceImpl* Get() const { return loaded_.get(); }
  const void* GetData() const { return loaded_ ? loaded_->Lock() : nullptr; }

 private:
  std::unique_ptr<ResourceImpl> loaded_;
};

}  // namespace Util
