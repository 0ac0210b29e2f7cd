#include "crypto/toolkit/core/key_bytes.h"

#include "crypto/toolkit/core/key.h"

namespace {

int SetBytes(CkKey& key, const void* value) {
  const auto& given = *static_cast<const CkBytes*>(value);
  if (given.IsMissing()) return CkStatus::kNullArgument;
  CkBytes* bytes = key.resources.Clone(given);
  if (!bytes || !key.resources.Keep(*bytes)) return CkStatus::kNoMemory;
  return key.forms.Put(&kCkKeyBytes, bytes);
}

template <uint32_t kLength>
int SetFixed(CkKey& key, const void* value) {
  const CkBytes bytes = {static_cast<const uint8_t*>(value), kLength};
  return SetBytes(key, &bytes);
}

template <uint32_t kLength>
int GetFixed(const void** value, CkKey& key, const CkKeyFormat&) {
  const CkBytes* bytes = nullptr;
  if (int status = key.GetForm(kCkKeyBytes, &bytes)) return status;
  if (bytes->length != kLength) return CkStatus::kWrongKeyData;
  *value = bytes->data;
  return CkStatus::kOk;
}

}  // namespace

constinit const CkKeyFormat kCkKeyBytes = {SetBytes};
constinit const CkKeyFormat kCkKeyFixed16 = {SetFixed<16>, GetFixed<16>};
constinit const CkKeyFormat kCkKeyFixed24 = {SetFixed<24>, GetFixed<24>};
constinit const CkKeyFormat kCkKeyFixed32 = {SetFixed<32>, GetFixed<32>};

int CkKeyBytes(const void** descriptor) { return CkDescribe(kCkKeyBytes, descriptor); }
int CkKeyFixed16(const void** descriptor) { return CkDescribe(kCkKeyFixed16, descriptor); }
int CkKeyFixed24(const void** descriptor) { return CkDescribe(kCkKeyFixed24, descriptor); }
int CkKeyFixed32(const void** descriptor) { return CkDescribe(kCkKeyFixed32, descriptor); }
