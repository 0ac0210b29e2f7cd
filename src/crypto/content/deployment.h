// The constants that the module shares with whoever produces the host's protected files. Their values come from the
// settings file that the CMake option FW_DEPLOYMENT names.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace SCE::Deployment {

// Three shares that combine to the RFC 1113 text of an RSA public key.
using KeyShares = std::array<std::span<const uint8_t>, 3>;

extern const KeyShares kCatalogShares;
extern const KeyShares kInstalledFlavorShares;

// Scheme and host of the online help, without a closing slash.
extern const std::string_view kHelpSite;

// The IV of kRsaAesSigned content.
extern const std::array<uint8_t, 16> kFixedIv;

// The key of a pass phrase is the SHA-1 digest of phrase and salt, followed by the tail.
extern const std::array<uint8_t, 8> kPassPhraseSalt;
extern const std::array<uint8_t, 4> kPassPhraseKeyTail;

// What a short key and a short IV are extended with.
extern const uint8_t kKeyFiller;
extern const uint8_t kIvFiller;

}  // namespace SCE::Deployment
