// Tells a caller whose method list has providers' sections (see CkMethodRecord) who serves its cipher.
#pragma once

#include "crypto/toolkit/core/param_type.h"

// For CkAlgorithmGetParams. The value is a CkBytes holding the name and its terminator; "software" without provider.
int CkParamProviderName(const void** descriptor);

// Binds the name, or for null withdraws the one that an earlier Begin bound.
[[nodiscard]] int CkBindProviderName(CkAlgorithm& algorithm, const char* name);
