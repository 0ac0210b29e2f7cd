#pragma once

#include <string_view>

// The short code under which a kind of request appears in the usage record, such as "C26" for "CustomerAddRq". Empty
// for a name that has none; case matters.
std::string_view RequestCodeOf(std::string_view name);
