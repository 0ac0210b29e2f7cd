// Usage: symmetric_bench aes-cbc|sha256|sha1|md5 BYTES
// Prints the microseconds that the toolkit's public calls take for a block of that many bytes.
#include <string_view>
#include <vector>

#include "crypto/toolkit/cipher/aes.h"
#include "crypto/toolkit/core/api.h"
#include "crypto/toolkit/core/key_bytes.h"
#include "crypto/toolkit/digest/md5.h"
#include "crypto/toolkit/digest/sha1.h"
#include "crypto/toolkit/digest/sha256.h"
#include "crypto/toolkit/method_lists.h"
#include "support/timing.h"

namespace {

using Bench::Require;

template <CkParamType kType>
void TimeDigest(CkAlgorithm* algorithm, uint8_t* block, uint32_t size) {
  Require(CkAlgorithmSetParams(algorithm, kType, nullptr));
  Require(CkDigestBegin(algorithm, nullptr, kCkDigestMethods, nullptr));
  Bench::PrintCpuTime([&] {
    uint8_t digest[CkSha256::kLength];
    uint32_t length = 0;
    Require(CkDigestAdd(algorithm, block, size, nullptr));
    Require(CkDigestEnd(algorithm, digest, &length, sizeof digest, nullptr));
  });
}

void TimeAes192(CkAlgorithm* algorithm, uint8_t* block, uint32_t size) {
  const uint8_t keyAndIv[24] = {1, 2, 3};
  CkKeyHolder key;
  Require(CkKeyCreate(key.Put()));
  Require(CkKeySetData(key.Get(), CkKeyFixed24, keyAndIv));
  Require(CkAlgorithmSetParams(algorithm, CkParamAesCbc, keyAndIv));
  Require(CkEncryptBegin(algorithm, key.Get(), kCkEncryptMethods, nullptr));
  Bench::PrintCpuTime([&] {
    uint32_t length = 0;
    Require(CkEncryptAdd(algorithm, block, &length, size, block, size, nullptr, nullptr));
  });
}

constexpr std::pair<std::string_view, decltype(&TimeAes192)> kFigures[] = {
    {"aes-cbc", TimeAes192},
    {"sha256", TimeDigest<CkParamSha256>},
    {"sha1", TimeDigest<CkParamSha1>},
    {"md5", TimeDigest<CkParamMd5>},
};

}  // namespace

int main(int argc, char** argv) {
  for (const auto& [name, time] : kFigures) {
    if (argc != 3 || name != argv[1]) continue;
    std::vector<uint8_t> block(std::strtoul(argv[2], nullptr, 10));
    CkAlgorithmHolder algorithm;
    Require(CkAlgorithmCreate(algorithm.Put()));
    time(algorithm.Get(), block.data(), static_cast<uint32_t>(block.size()));
    return EXIT_SUCCESS;
  }
  std::fputs("usage: symmetric_bench aes-cbc|sha256|sha1|md5 BYTES\n", stderr);
  return EXIT_FAILURE;
}
