// AES in CBC mode. The parameter value of every type is the 16-byte IV; the Pad types add PKCS #5 padding.
#pragma once

#include "crypto/toolkit/core/method_table.h"

// For a CkKeyBytes key of 16, 24 or 32 bytes. The standard method lists serve these two.
int CkParamAesCbc(const void** descriptor);
int CkParamAesCbcPad(const void** descriptor);
extern const CkMethodPair kCkAesCbcMethods;

// For keys of one length only. They need a list that the caller builds from these records.
int CkParamAesCbc128(const void** descriptor);
int CkParamAesCbcPad128(const void** descriptor);
extern const CkMethodPair kCkAesCbc128Methods;

int CkParamAesCbc192(const void** descriptor);
int CkParamAesCbcPad192(const void** descriptor);
extern const CkMethodPair kCkAesCbc192Methods;

int CkParamAesCbc256(const void** descriptor);
int CkParamAesCbcPad256(const void** descriptor);
extern const CkMethodPair kCkAesCbc256Methods;
