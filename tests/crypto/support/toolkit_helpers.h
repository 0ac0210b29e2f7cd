// Short ways to drive the toolkit's public calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "crypto/toolkit/core/api.h"

namespace Testing {

using Bytes = std::vector<uint8_t>;

// Blanks between the bytes are skipped.
Bytes FromHex(std::string_view hex);
// In lower case.
std::string ToHex(CkBytes bytes);
inline std::string ToHex(const Bytes& bytes) { return ToHex(CkBytesOf(bytes)); }
inline Bytes FromText(std::string_view text) { return {text.begin(), text.end()}; }

// These fail the test unless they succeed.
Bytes FromFile(const std::string& path);
CkAlgorithmHolder MakeAlgorithm(CkParamType type, const void* value = nullptr);
CkKeyHolder MakeKey(CkParamType format, const void* value);
CkKeyHolder MakeByteKey(const Bytes& bytes);

// The first failing status, and the output up to it.
struct Outcome {
  int status = 0;
  Bytes output;
};

struct Feeding {
  size_t piece = SIZE_MAX;  // bytes for each Add call
  CkAlgorithm* random = nullptr;
};

// One message through Add and End of a begun object.
Outcome Encrypt(CkAlgorithm* algorithm, const Bytes& input, Feeding feeding = {});
Outcome Decrypt(CkAlgorithm* algorithm, const Bytes& input, Feeding feeding = {});
Outcome Encode(CkAlgorithm* algorithm, const Bytes& input, Feeding feeding = {});
Outcome Decode(CkAlgorithm* algorithm, const Bytes& input, Feeding feeding = {});
Outcome Digest(CkAlgorithm* algorithm, const Bytes& input, Feeding feeding = {});

}  // namespace Testing
