#include "crypto/toolkit/core/key.h"

int CkKey::GetForm(const CkKeyFormat& format, const void** value) {
  if (forms.Empty()) return CkStatus::kKeyNotSet;
  if (forms.Find(&format, value) == CkStatus::kOk) return CkStatus::kOk;
  if (!format.getData) return CkStatus::kWrongKeyData;
  if (int status = format.getData(value, *this, format)) return status;
  return forms.Put(&format, *value);
}

int CkKeyCreate(CkKey** key) {
  if (!key) return CkStatus::kNullArgument;
  *key = CkNew<CkKey>().release();
  return *key ? CkStatus::kOk : CkStatus::kNoMemory;
}

void CkKeyDestroy(CkKey** key) {
  CkKey* object = key ? std::exchange(*key, nullptr) : nullptr;
  if (!CkIsValid(object)) return;
  object->self = nullptr;
  CkDeleter{sizeof(CkKey)}(object);
}

int CkKeySetData(CkKey* key, CkParamType format, const void* value) {
  if (!CkIsValid(key)) return CkStatus::kBadKeyObject;
  const CkKeyFormat* descriptor = CkKeyFormatOf(format);
  const bool holdsMaterial = (key->tag & CkKey::kKindMask) == CkParamKind::kKeyFormat;
  if (!descriptor) return holdsMaterial ? CkStatus::kKeyAlreadySet : CkStatus::kWrongKind;
  if (!value) return CkStatus::kNullArgument;

  // Forms derived from the earlier material must not outlive it.
  CkParamCache earlier = std::exchange(key->forms, {});
  if (int status = descriptor->setData(*key, value)) {
    key->forms = std::move(earlier);
    return status;
  }
  key->tag |= CkParamKind::kKeyFormat;
  return CkStatus::kOk;
}

int CkKeyGetData(const void** value, CkKey* key, CkParamType format) {
  if (!CkIsValid(key)) return CkStatus::kBadKeyObject;
  const CkKeyFormat* descriptor = CkKeyFormatOf(format);
  if (!descriptor) return CkStatus::kWrongKind;
  return value ? key->GetForm(*descriptor, value) : CkStatus::kNullArgument;
}
