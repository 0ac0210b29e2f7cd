// RSA with padding: one message to one block. Add only collects, and End gives the result.
//
// With a modulus of k octets a message has at most k - 11, or k - 42 under OAEP; more is kBadLength, as is a ciphertext
// of other than k octets. Wrong padding is kBadData. A direction that the scheme lacks is kMissingParameter at End, and
// a modulus below 12 octets is the same at Begin. A failed End keeps its input, so it can be repeated with more room.
#pragma once

#include "crypto/toolkit/asn1/oaep_params.h"
#include "crypto/toolkit/core/param_type.h"

// The value is a CkRsaOaepParams, or null for the defaults; any choice but SHA-1 and MGF1 is kBadParameter. The public
// type only encrypts, and needs a generator for it; the private type only decrypts.
int CkParamRsaOaepPublic(const void** descriptor);
int CkParamRsaOaepPrivate(const void** descriptor);
// CkParamRsaOaepPrivate, with a CkBytes holding the AlgorithmIdentifier as its value.
int CkParamRsaOaepBer(const void** descriptor);

// PKCS #1 v1.5, without parameter value. The private type encrypts with block format 1 and decrypts format 2. The
// public type encrypts with format 2, for which it needs a generator, and decrypts format 1.
int CkParamRsaPkcs1Private(const void** descriptor);
int CkParamRsaPkcs1Public(const void** descriptor);
