// Usage: content_exchange FOLDER
// The engine's half of the `exchange` script: it deciphers the folder's foreign content and enciphers its text.
#include <cstdio>
#include <string>

#include "crypto/content/secure_content_engine.h"

namespace {

using FileToFile = decltype(&SCE::SecureContentEngine::DecryptFileToFile);

bool Run(FileToFile operation, unsigned keySize, const std::string& from, const std::string& to,
         const std::string& key) {
  SCE::SecureProperty property(SCE::kRsaAesSigned, 1);
  property.rsaKeySize = keySize;
  const SCE::Result result =
      (SCE::SecureContentEngine::Instance()->*operation)(property, from.c_str(), to.c_str(), key.c_str());
  std::printf("%s: %d\n", to.c_str(), result);
  return result == SCE::kSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (const unsigned keySize : {1024, 2048}) {
    const std::string stem = argv[1] + ("/" + std::to_string(keySize));
    if (!Run(&SCE::SecureContentEngine::DecryptFileToFile, keySize, stem + ".foreign", stem + ".opened",
             stem + ".public") ||
        !Run(&SCE::SecureContentEngine::EncryptFileToFile, keySize, stem + ".text", stem + ".ours",
             stem + ".private")) {
      return 1;
    }
  }
}
