// The standard envelopes of keys. Decoded byte strings point into the input, and octets after the outer element are
// ignored. All results are CkStatus values.
#pragma once

#include "crypto/toolkit/core/bytes.h"
#include "crypto/toolkit/core/holders.h"

struct CkAlgorithmIdentifier {
  CkBytes oid;         // content octets
  CkBytes parameters;  // a complete encoding; empty when there are none
};

[[nodiscard]] int CkDecodeAlgorithmIdentifier(CkBytes encoding, CkAlgorithmIdentifier& algorithm);
[[nodiscard]] int CkEncodeAlgorithmIdentifier(const CkAlgorithmIdentifier& algorithm, CkBuffer& encoding);

struct CkKeyInfo {
  CkAlgorithmIdentifier algorithm;
  CkBytes key;
};

// RFC 5280. A key that is no whole number of octets is kBadData.
[[nodiscard]] int CkDecodeSubjectPublicKeyInfo(CkBytes encoding, CkKeyInfo& info);
[[nodiscard]] int CkEncodeSubjectPublicKeyInfo(const CkKeyInfo& info, CkBuffer& encoding);

// PKCS #8. Any version is read and attributes are passed over; version 0 is written.
[[nodiscard]] int CkDecodePrivateKeyInfo(CkBytes encoding, CkKeyInfo& info);
[[nodiscard]] int CkEncodePrivateKeyInfo(const CkKeyInfo& info, CkBuffer& encoding);

// RFC 5915, without the curve's parameters. Any version is read; version 1 is written.
struct CkEcPrivateKey {
  CkBytes privateKey;
  CkBytes publicKey;  // null data when there is none
};

[[nodiscard]] int CkDecodeEcPrivateKey(CkBytes encoding, CkEcPrivateKey& key);
[[nodiscard]] int CkEncodeEcPrivateKey(const CkEcPrivateKey& key, CkBuffer& encoding);
