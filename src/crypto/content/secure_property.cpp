#include "crypto/content/secure_property.h"

namespace SCE {

void SecureProperty::SetProperty(int id, const void* data, unsigned length) {
  const ByteView bytes = ViewOf(data, length);
  switch (id) {
    case kIv:
      return iv_.Assign(bytes);
    case kKey:
      keyLength_ = bytes.size();
      return key_.Assign(bytes);
    case kPublicShare1:
    case kPublicShare2:
    case kPublicShare3:
      return publicShares_.Set(id - kPublicShare1, bytes);
    case kPrivateShare1:
    case kPrivateShare2:
    case kPrivateShare3:
      return privateShares_.Set(id - kPrivateShare1, bytes);
    case kExtraData:
      return extraData_.Assign(bytes);
  }
}

void SecureProperty::Wipe() {
  for (SecretBytes* part : {&iv_, &key_, &extraData_}) part->Wipe();
  publicShares_.Wipe();
  privateShares_.Wipe();
  keyLength_ = 0;
  rsaKeySize = 0;
}

void SecureProperty::FreeParts() {
  Wipe();
  for (SecretBytes* part : {&iv_, &key_, &extraData_}) part->Free();
  publicShares_.Free();
  privateShares_.Free();
}

}  // namespace SCE
