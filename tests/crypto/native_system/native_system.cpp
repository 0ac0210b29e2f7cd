// A system with a random source but without files and PBKDF2: enough to encipher and decipher in memory.
#include <algorithm>
#include <array>
#include <random>

#include "crypto/wrappers/digest.h"
#include "crypto/wrappers/system.h"

namespace Crypto {

std::optional<Buffer> ReadFileBytes(const char*, Sharing, uint64_t) { return std::nullopt; }

std::optional<uint32_t> WriteFileBytes(const char*, ByteView, WriteMode, Sharing) { return std::nullopt; }

bool GatherSeed(Digest& digest) {
  std::random_device source;
  std::array<uint8_t, 20> seed;
  std::ranges::generate(seed, std::ref(source));
  return digest.Update(seed);
}

Pbkdf2Outcome DerivePbkdf2(ByteView, ByteView, uint32_t, Buffer&) { return Pbkdf2Outcome::Failed; }

}  // namespace Crypto
