#include "crypto/toolkit/core/param_cache.h"

#include "crypto/toolkit/core/status.h"

int CkParamCache::Put(const void* descriptor, const void* value) {
  const size_t index = std::ranges::find(entries_, descriptor, &Entry::descriptor) - entries_.begin();
  if (index == entries_.size() && !entries_.Resize(index + 1)) return CkStatus::kNoMemory;
  entries_[index] = {descriptor, value};
  return CkStatus::kOk;
}

int CkParamCache::Find(const void* descriptor, const void** value) const {
  const Entry* entry = std::ranges::find(entries_, descriptor, &Entry::descriptor);
  if (entry == entries_.end()) return CkStatus::kMissingParameter;
  *value = entry->value;
  return CkStatus::kOk;
}
