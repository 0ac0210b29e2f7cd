// CCertVerifier's way from a COM class to the program that serves it.

#include <optional>

#include "platform/registry.h"
#include "platform/text.h"
#include "requestprocessor/verification/cert_verifier.h"
#include "requestprocessor/verification/verify_failure.h"

namespace {

constexpr SdkLogSource kLog("VerifyExeSignatureFromCLSID :: ");

// The default value of a key under HKEY_CLASSES_ROOT; nothing only when the key is missing. It stays wide, because it
// may name a program in a folder that the ANSI code page cannot spell.
std::optional<std::wstring> ReadClassKey(const std::string& path) {
  Platform::RegistryKey key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return std::nullopt;
  return Platform::ReadRegistryText(key.Get(), L"", nullptr).value_or(L"");
}

bool HasWow64() {
  wchar_t folder[MAX_PATH];
  if (GetSystemWow64DirectoryW(folder, MAX_PATH) != 0) return true;
  kLog.Error(GetLastError() == ERROR_CALL_NOT_IMPLEMENTED ? "It is 32 bit machine, Wow6432 hive not present."
                                                          : "GetSystemWow64Directory call failed ");
  return false;
}

std::optional<std::wstring> ReadServerCommand(const std::string& classId) {
  const std::string path = "CLSID\\" + classId + "\\LocalServer32";
  if (auto command = ReadClassKey(path)) return command;
  kLog.Warning("key not found, trying in Wow6432 hive");
  if (!HasWow64()) return std::nullopt;
  auto command = ReadClassKey("Wow6432Node\\" + path);
  if (command) {
    kLog.Info("key for the sdk app is found in Wow6432 hive ");
  } else {
    kLog.Error("key for the sdk app is not found in Wow6432 hive.");
  }
  return command;
}

// A quote that comes later opens an argument, which must not be verified in the program's place.
std::wstring ProgramOf(const std::wstring& command) {
  constexpr std::wstring_view kExtension = L".EXE";
  std::wstring upperCase = command;
  CharUpperBuffW(upperCase.data(), static_cast<DWORD>(upperCase.size()));
  const size_t extension = upperCase.find(kExtension);
  if (const size_t quote = command.find(L'"'); quote < extension) {
    const std::wstring quoted = command.substr(quote + 1);
    return quoted.substr(0, quoted.find(L'"'));
  }
  return extension == std::wstring::npos ? command : command.substr(0, extension + kExtension.size());
}

}  // namespace

VerifyStatus CCertVerifier::VerifyExeSignatureFromCLSID(const std::string& classId) {
  const auto command = ReadServerCommand(classId);
  if (!command) return VerifyStatus::NoServerKey;
  kVerifierLog.Verbose("The listener for the callback is: " +
                       Platform::EscapeControlCharacters(Platform::ToAnsi(*command)));
  return Verify(ProgramOf(*command));
}

VerifyStatus CCertVerifier::VerifyExeSignatureFromProgID(const std::string& progId) {
  const auto classId = ReadClassKey(progId + "\\ClsID");
  return classId ? VerifyExeSignatureFromCLSID(Platform::ToAnsi(*classId)) : VerifyStatus::NoServerKey;
}
