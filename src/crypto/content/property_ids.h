// The numbers under which values travel from a property set to a secure object.
#pragma once

namespace SCE {

enum PropertyId : int {
  // Bytes. A caller stores these with SecureProperty::SetProperty. The RSA key is RFC 1113 text of its DER form,
  // given either as three shares or whole as extra data.
  kIv = 1,
  kKey = 2,
  kPublicShare1 = 3,
  kPublicShare2 = 4,
  kPublicShare3 = 5,
  kPrivateShare1 = 6,
  kPrivateShare2 = 7,
  kPrivateShare3 = 8,
  kExtraData = 21,

  // Bytes that only the engine passes.
  kSalt = 22,

  // Numbers.
  kAlgorithmAndVersion = 0,
  kFlagWord = 9,
  kKeyLength = 13,
  kRsaKeySize = 19,
  kIterations = 23,

  // Toolkit parameter types.
  kDigestType = 10,
  kCipherType = 11,
  kRsaScheme = 12,
};

}  // namespace SCE
