// The fixed vocabulary that turns a flavor, such as "vesko", into its other names. It needs nothing of Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Both ignore the case of their argument. Where the table has several answers, the first holds.
std::optional<std::string_view> GetCodeForFlavor(std::string_view flavor);
std::optional<std::string_view> GetFlavorForCode(std::string_view code);

// What follows "fww" in the name of the flavor's own executable: "orsen" gives "HalvornOrsen".
std::optional<std::string> GetExeSuffixForFlavor(std::string_view flavor);

// Here case matters. Empty for an empty flavor.
std::string_view GetEditionStratum(std::string_view flavor);
