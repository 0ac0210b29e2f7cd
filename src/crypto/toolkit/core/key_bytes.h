// The formats of symmetric keys. All four store the same form, a byte string.
#pragma once

#include "crypto/toolkit/core/param_type.h"

// The value is a CkBytes.
int CkKeyBytes(const void** descriptor);

// The value is the 16, 24 or 32 bytes themselves. Reading a key of another length answers kWrongKeyData.
int CkKeyFixed16(const void** descriptor);
int CkKeyFixed24(const void** descriptor);
int CkKeyFixed32(const void** descriptor);

extern const CkKeyFormat kCkKeyBytes;
extern const CkKeyFormat kCkKeyFixed16;
extern const CkKeyFormat kCkKeyFixed24;
extern const CkKeyFormat kCkKeyFixed32;
