// The producer's side of the development deployment (cmake/DevelopmentDeployment.cmake). Never link it into the module.
#pragma once

#include <string>
#include <string_view>

namespace StandIn {

// RFC 1113 text of a DER PrivateKeyInfo.
extern const std::string_view kCatalogPrivateKey;
extern const std::string_view kInstalledFlavorPrivateKey;

// The content of fwm3t2.dat and of fwf5a86r.dat for a text, which must not be empty. Both throw on failure.
std::string EncipherCatalog(std::string_view text);
std::string EncipherInstalledFlavor(std::string_view text);

}  // namespace StandIn
