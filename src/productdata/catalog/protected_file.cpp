#include "productdata/catalog/protected_file.h"

#include "crypto/content/secure_content_engine.h"
#include "platform/lifetime.h"

namespace {

constexpr unsigned kContentVersion = 1;

}  // namespace

std::unique_lock<std::recursive_mutex> LockProtectedFiles() {
  static Platform::Immortal<std::recursive_mutex> mutex;
  return std::unique_lock(*mutex);
}

ProtectedFileResult ReadProtectedFile(const std::string& path, const SCE::Deployment::KeyShares& shares,
                                      std::string& text) {
  const auto lock = LockProtectedFiles();
  SCE::SecureContentEngine* engine = SCE::SecureContentEngine::Instance();
  if (!engine) return ProtectedFileResult::Unreadable;
  const Platform::ScopeExit destroy(SCE::SecureContentEngine::DestroyInstance);

  unsigned length = 0;
  const SCE::Block<void> content(engine->ReadFile(path.c_str(), &length));
  if (!content) return ProtectedFileResult::Unreadable;

  SCE::SecureProperty property(SCE::kRsaAesSigned, kContentVersion);
  int shareId = SCE::kPublicShare1;
  for (const auto& share : shares) property.SetProperty(shareId++, share.data(), share.size());
  char* plain = nullptr;
  if (engine->Decrypt(property, content.get(), length, &plain, nullptr) != SCE::kSuccess)
    return ProtectedFileResult::Undecipherable;
  text = SCE::Block<char>(plain).get();
  return ProtectedFileResult::Ok;
}
