// The parameters of RSAES-OAEP and their AlgorithmIdentifier (RFC 8017, A.2.1). All results are CkStatus values.
#pragma once

#include "crypto/toolkit/core/bytes.h"
#include "crypto/toolkit/core/holders.h"

// Each of the first four is the name in its comment, without a null, or the content octets of the object identifier.
// A member with null data is absent and takes that default.
struct CkRsaOaepParams {
  CkBytes hash;            // "sha1"
  CkBytes maskGeneration;  // "mgf1"
  CkBytes maskHash;        // "sha1"
  CkBytes labelSource;     // "specifiedParameters"
  CkBytes label;
};

// The members point into the encoding, and are not checked. Another algorithm is kWrongParams. The parameters must be
// an empty SEQUENCE or have all three components.
[[nodiscard]] int CkDecodeRsaOaepIdentifier(CkBytes encoding, CkRsaOaepParams& params);

// The identifier of OAEP with SHA-1, MGF1 and this label.
[[nodiscard]] int CkEncodeRsaOaepIdentifier(CkBytes label, CkBuffer& encoding);
