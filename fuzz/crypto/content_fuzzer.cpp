// Deciphers the input with every key at hand; its first byte chooses the algorithm. All seeds hold the same text, so
// content that carries a digest may give that text or none.
#include <cstdlib>
#include <string_view>

#include "crypto/content/deployment.h"
#include "crypto/content/secure_content_engine.h"
#include "standin/keys/development_keys.h"

namespace {

using namespace SCE;

constexpr std::string_view kSeedText = "The text of every seed.";
constexpr std::string_view kSecret = "key and IV";
constexpr AlgorithmId kChoices[] = {kAlgorithmFromHeader, kRsaAesSigned, kAes, kRsaOaep,
                                    kRsaSignedText,       kRfc1113Decode};

bool CarriesDigest(unsigned id) { return id != kAes && id != kRsaOaep && id != kRsaSignedText && id != kRfc1113Decode; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  SecureProperty property(kChoices[data[0] % std::size(kChoices)], 1);
  for (const int id : {kIv, kKey}) property.SetProperty(id, kSecret.data(), kSecret.size());
  int id = kPublicShare1;
  for (const auto share : Deployment::kCatalogShares) property.SetProperty(id++, share.data(), share.size());
  property.SetProperty(kExtraData, StandIn::kCatalogPrivateKey.data(), StandIn::kCatalogPrivateKey.size());

  char* text = nullptr;
  const Result result = SecureContentEngine::Instance()->Decrypt(property, data + 1, size - 1, &text, nullptr);
  SecureContentEngine::DestroyInstance();
  const Block<char> block(text);
  if ((result == kSuccess) != (text != nullptr)) std::abort();
  if (text && CarriesDigest(property.Algorithm()) && text != kSeedText) std::abort();
  return 0;
}
