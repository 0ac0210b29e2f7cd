// One file of a location, open for the length of one job. The accessor resolves the name; its acquirer opens the file
// and owns the resource, which is a handle or a stream. A failed open is neither waited for nor retried.
#pragma once

#include "platform/windows.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/handle.h"
#include "platform/text.h"
#include "settings/data_location.h"

namespace Varnik::Utilities {

template <class Resource>
class ResourceAcquirerBase {
 public:
  bool IsAcquired() const { return lastError_ == ERROR_SUCCESS; }
  // Why the open failed; kNoResult when that is unknown, or the resource was released.
  DWORD GetLastError() const { return lastError_; }
  Resource* GetResource() const { return resource_.get(); }

  // Hands the resource over, still open.
  std::unique_ptr<Resource> ReleaseResource() {
    lastError_ = kNoResult;
    return std::move(resource_);
  }

 protected:
  std::unique_ptr<Resource> resource_ = std::make_unique<Resource>();
  DWORD lastError_ = kNoResult;
};

template <class Resource>
class ResourceAcquirer;

// Opens for reading and writing, shared with nobody. A disposition that may create the file also creates its folder.
template <>
class ResourceAcquirer<Platform::KernelHandle> : public ResourceAcquirerBase<Platform::KernelHandle> {
 public:
  ResourceAcquirer(const PersistentDataLocation& location, const std::wstring& path, DWORD disposition);
};

enum class StreamContent { Binary, Text };
enum class StreamOpenMode { Plain, AtEnd, Truncate, Append };

// The stream mode for an access mask of GENERIC_READ and GENERIC_WRITE.
std::ios::openmode StreamModeFor(DWORD access, StreamContent content, StreamOpenMode mode);

// Opens for output, shared with everybody. Every mode but Append creates the folder.
template <>
class ResourceAcquirer<std::fstream> : public ResourceAcquirerBase<std::fstream> {
 public:
  ResourceAcquirer(const PersistentDataLocation& location, const std::wstring& path, StreamContent content,
                   StreamOpenMode mode);
};

template <class Resource>
class PersistentDataAccessorBase {
 public:
  // `options` are the acquirer's. An empty name acquires nothing.
  template <class... Options>
  PersistentDataAccessorBase(const PersistentDataLocation& location, const std::string& name, Options... options) {
    if (!name.empty()) acquirer_.emplace(location, MakeFullPath(location, Platform::ToWide(name)), options...);
  }

  bool IsAcquired() const { return acquirer_ && acquirer_->IsAcquired(); }
  DWORD GetLastError() const { return acquirer_ ? acquirer_->GetLastError() : kNoResult; }
  Resource* GetResource() const { return acquirer_ ? acquirer_->GetResource() : nullptr; }

 protected:
  std::optional<ResourceAcquirer<Resource>> acquirer_;
};

// An accessor whose resource can outlive it.
template <class Resource>
class PersistentDataAccessor : public PersistentDataAccessorBase<Resource> {
 public:
  using PersistentDataAccessorBase<Resource>::PersistentDataAccessorBase;

  std::unique_ptr<Resource> ReleaseResource() { return this->acquirer_ ? this->acquirer_->ReleaseResource() : nullptr; }
};

using FileAccessor = PersistentDataAccessor<Platform::KernelHandle>;
using StreamAccessor = PersistentDataAccessor<std::fstream>;

}  // namespace Varnik::Utilities
