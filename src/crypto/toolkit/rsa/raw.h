// RSA without padding (RFC 8017, 5.1 and 5.2), on whole blocks as long as the modulus.
//
// Neither type takes a parameter value, and each does the same in both directions. Begin refuses a modulus above 4096
// bits (kModulusTooLong) and a public exponent of 1 (kBadExponent). A block that is not below the modulus is kBadData,
// and part of a block left at End is kBadLength.
#pragma once

#include "crypto/toolkit/core/method_table.h"

int CkParamRsaRawPublic(const void** descriptor);
int CkParamRsaRawPrivate(const void** descriptor);

extern const CkAlgorithmDescriptor kCkRsaRawPublic;
extern const CkAlgorithmDescriptor kCkRsaRawPrivate;

// The private operation is always blinded: anew for each block, or by the key's fixed pair.
extern const CkMethodPair kCkRsaPrivateMethods;
extern const CkMethodPair kCkRsaFixedBlindingMethods;
extern const CkMethodPair kCkRsaPublicMethods;
