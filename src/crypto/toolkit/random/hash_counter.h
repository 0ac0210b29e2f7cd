// The engine of both generators: seeds gather in a running digest, and the next request folds them into the state V.
// `Digest` is CkMd5 or CkSha1.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "crypto/toolkit/core/bytes.h"

template <class Digest>
struct CkHashCounter {
  using Block = std::array<uint8_t, Digest::kLength>;
  static constexpr uint32_t kUnseededPhase = 2;

  bool seeded;         // since the last output
  uint32_t seedPhase;  // counts down to 0 over the first two seeds
  uint32_t available;  // the last bytes of `output`, not yet handed out
  Block state;
  Block increment;
  Block output;
  typename Digest::Context digest;
};

// number += addend + carry, both big-endian and aligned at their low ends; what overflows is dropped.
inline void CkAddBigEndian(std::span<uint8_t> number, std::span<const uint8_t> addend, unsigned carry) {
  auto digit = addend.rbegin();
  for (auto place = number.rbegin(); place != number.rend(); ++place) {
    carry += *place + (digit != addend.rend() ? *digit++ : 0);
    *place = static_cast<uint8_t>(carry);
    carry >>= 8;
  }
}

template <class Digest>
void CkHashCounterInit(CkHashCounter<Digest>& generator) {
  generator = {};
  generator.seedPhase = generator.kUnseededPhase;
  Digest::Init(generator.digest);
}

template <class Digest>
void CkHashCounterSeed(CkHashCounter<Digest>& generator, CkBytes seed) {
  if (generator.seedPhase == generator.kUnseededPhase) {
    // An odd increment takes V through every value.
    Digest::Final(generator.digest, generator.increment.data());
    generator.increment.back() |= 1;
  }
  if (generator.seedPhase > 0) --generator.seedPhase;
  // A seed that follows output adds to what the earlier seeds gave.
  if (generator.seedPhase == 0 && !generator.seeded) Digest::Update(generator.digest, CkBytesOf(generator.state));
  Digest::Update(generator.digest, seed);
  generator.seeded = true;
}

// Makes V of the seeds given since the last output, if there are any.
template <class Digest>
void CkHashCounterFoldSeeds(CkHashCounter<Digest>& generator) {
  if (!generator.seeded) return;
  generator.seeded = false;
  generator.available = 0;
  Digest::Final(generator.digest, generator.state.data());
}

// The digests of V, which advances with each. How the stream is cut into requests makes no difference.
template <class Digest>
void CkHashCounterGenerate(CkHashCounter<Digest>& generator, uint8_t* out, uint32_t length) {
  CkHashCounterFoldSeeds(generator);
  while (length > 0) {
    if (generator.available == 0) {
      Digest::Update(generator.digest, CkBytesOf(generator.state));
      Digest::Final(generator.digest, generator.output.data());
      generator.available = Digest::kLength;
      if (generator.seedPhase == 0) {
        CkAddBigEndian(generator.state, generator.increment, 0);
      } else {
        CkAddBigEndian(generator.state, {}, 1);
      }
    }
    const uint32_t count = std::min(length, generator.available);
    out = std::copy_n(generator.output.end() - generator.available, count, out);
    generator.available -= count;
    length -= count;
  }
}
