// Shamir's secret sharing, byte by byte over GF(2^8). It needs no key and no method list.
//
// To split, give the same secret to CkEncryptAdd, with a generator, once for each share: at least the threshold and at
// most 255. A share is one byte longer than the secret, and ends in its number. To combine, give the shares to
// CkDecryptAdd, which ignores those beyond the threshold, and take the secret from CkDecryptEnd. Shares carry no check:
// wrong ones give a wrong secret.
#pragma once

// The algorithm type. Its parameter value is the threshold, a uint32_t from 2 to 255.
int CkParamSecretSharing(const void** descriptor);
