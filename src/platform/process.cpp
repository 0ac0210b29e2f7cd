#include "platform/process.h"

namespace Platform {

std::wstring QuoteArgument(std::wstring_view text) {
  const bool plain = !text.empty() && text.find_first_of(L" \t\n\v\"") == text.npos;
  return plain ? std::wstring(text) : AlwaysQuoteArgument(text);
}

std::wstring AlwaysQuoteArgument(std::wstring_view text) {
  // Backslashes are literal except before a quote, where they must be doubled.
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t character : text) {
    if (character == L'"') quoted.append(backslashes + 1, L'\\');
    backslashes = character == L'\\' ? backslashes + 1 : 0;
    quoted += character;
  }
  return quoted.append(backslashes, L'\\') + L'"';
}

KernelHandle StartProcess(const std::wstring& program, std::wstring commandLine, DWORD flags) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                      &started)) {
    return {};
  }
  const KernelHandle thread(started.hThread);
  return KernelHandle(started.hProcess);
}

}  // namespace Platform
