#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The text in a form that a started program reads as exactly one argument. It is no protection against cmd.exe.
std::wstring QuoteArgument(std::wstring_view text);

// The same, but in double quotes even where it needs none.
std::wstring AlwaysQuoteArgument(std::wstring_view text);

}  // namespace Platform
