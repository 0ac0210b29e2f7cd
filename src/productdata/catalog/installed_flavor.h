// The enciphered file that names the flavor of a host below version 15.
#pragma once

#include <string>

enum class InstalledFlavorResult { Ok = 0, Unreadable = 1, Undecipherable = 2, TooLong = 3, NoFlavor = 4 };

// The flavor is all that follows "Flavor=", and empty after a failure.
[[nodiscard]] InstalledFlavorResult ReadInstalledFlavor(std::string& flavor, const std::string& filePath);

// Without reload, the flavor of the last file that was read successfully is the answer, whatever the path.
std::string GetInstalledFlavor(const std::string& filePath, bool reload);
