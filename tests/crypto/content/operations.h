// Short ways to run the engine.
#pragma once

#include <map>
#include <string>

#include "crypto/content/deployment.h"
#include "crypto/content/secure_content_engine.h"
#include "crypto/support/toolkit_helpers.h"

namespace Testing {

using Parts = std::map<int, std::string>;

inline std::string TextOf(SCE::ByteView bytes) { return {bytes.begin(), bytes.end()}; }
inline SCE::ByteView BytesOf(const std::string& text) { return SCE::ViewOf(text.data(), text.size()); }
inline std::string Hex(const std::string& bytes) { return ToHex(FromText(bytes)); }

inline Parts PublicShares(const SCE::Deployment::KeyShares& shares) {
  return {{3, TextOf(shares[0])}, {4, TextOf(shares[1])}, {5, TextOf(shares[2])}};
}

struct Property : SCE::SecureProperty {
  explicit Property(unsigned algorithm, const Parts& parts = {}, unsigned version = 1)
      : SecureProperty(algorithm, version) {
    for (const auto& [id, bytes] : parts) SetProperty(id, bytes.data(), bytes.size());
  }
};

inline SCE::SecureContentEngine& Engine() { return *SCE::SecureContentEngine::Instance(); }

// What `operation(out, outLength)` produces, or its result code after a '!'. A failure must produce nothing.
template <class Operation>
std::string OutputOf(Operation operation) {
  void* out = nullptr;
  unsigned length = 0;
  const SCE::Result result = operation(&out, &length);
  const SCE::Block<void> block(out);
  if (result == SCE::kSuccess) return TextOf(SCE::ViewOf(out, length));
  return out ? "output after a failure" : "!" + std::to_string(result);
}

inline std::string Forward(Property&& property, const std::string& data, const char* keyFile = nullptr) {
  return OutputOf([&](void** out, unsigned* length) {
    return Engine().EncryptData(property, data.data(), data.size(), out, length, keyFile);
  });
}

inline std::string Inverse(Property&& property, const std::string& data, const char* keyFile = nullptr) {
  return OutputOf([&](void** out, unsigned* length) {
    return Engine().DecryptData(property, data.data(), data.size(), out, length, keyFile);
  });
}

}  // namespace Testing
