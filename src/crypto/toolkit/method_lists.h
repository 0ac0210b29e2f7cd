// The standard method lists, for the Begin calls of core/api.h.
#pragma once

#include "crypto/toolkit/core/param_type.h"

extern const CkMethodList kCkDigestMethods;
extern const CkMethodList kCkRandomMethods;
extern const CkMethodList kCkEncryptMethods;
extern const CkMethodList kCkDecryptMethods;
