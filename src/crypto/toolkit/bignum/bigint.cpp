#include "crypto/toolkit/bignum/bigint.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include "crypto/toolkit/bignum/kernels.h"
#include "crypto/toolkit/core/memory.h"

namespace {

constexpr int64_t kMaxWords = std::numeric_limits<uint32_t>::max() / kCkWordBytes;

// Replaces the array by one of n words that starts with the old first `kept`.
int Reallocate(int64_t n, int kept, CkBigInt& x) {
  auto* words = n > kMaxWords ? nullptr : static_cast<CkWord*>(CkMemAlloc(static_cast<uint32_t>(n * kCkWordBytes)));
  if (words != nullptr) std::copy_n(x.words, kept, words);
  CkBigIntFree(x);
  if (words == nullptr) return CkArithStatus::kNoMemory;
  x.allocated = static_cast<int32_t>(n);
  x.used = kept;
  x.words = words;
  return CkArithStatus::kOk;
}

uint32_t ByteLength(const CkBigInt& a) {
  if (CkBigIntIsZero(a)) return 1;
  return static_cast<uint32_t>(a.used) * kCkWordBytes - std::countl_zero(a.words[a.used - 1]) / 8;
}

void WriteBytes(const CkBigInt& a, uint32_t length, uint8_t* out) {
  for (uint32_t i = 0; i < length; ++i) {
    const auto index = static_cast<int>(i / kCkWordBytes);
    out[length - 1 - i] = index < a.used ? static_cast<uint8_t>(a.words[index] >> (i % kCkWordBytes * 8)) : 0;
  }
}

}  // namespace

CkBigInt::~CkBigInt() { CkBigIntFree(*this); }

void CkBigIntInit(CkBigInt& x) {
  x.allocated = 0;
  x.used = 0;
  x.words = nullptr;
}

void CkBigIntFree(CkBigInt& x) {
  CkWipeAndFree(x.words, static_cast<uint32_t>(x.allocated) * kCkWordBytes);
  CkBigIntInit(x);
}

int CkBigIntGrow(int64_t n, CkBigInt& x) { return x.allocated < n ? Reallocate(n, x.used, x) : CkArithStatus::kOk; }

int CkBigIntReserve(int64_t n, CkBigInt& x) { return x.allocated < n ? Reallocate(n, 0, x) : CkArithStatus::kOk; }

void CkBigIntNormalise(int topIndex, CkBigInt& r) {
  while (topIndex > 0 && r.words[topIndex] == 0) --topIndex;
  r.used = topIndex + 1;
}

void CkBigIntSwap(CkBigInt& x, CkBigInt& y) {
  std::swap(x.allocated, y.allocated);
  std::swap(x.used, y.used);
  std::swap(x.words, y.words);
}

int CkBigIntCopy(const CkBigInt& source, CkBigInt& r) {
  CK_TRY(CkBigIntReserve(source.used, r));
  std::copy_n(source.words, source.used, r.words);
  r.used = source.used;
  return CkArithStatus::kOk;
}

int CkBigIntSetWord(CkWord w, CkBigInt& r) {
  if (r.allocated < 1) CK_TRY(CkBigIntReserve(2, r));
  r.words[0] = w;
  r.used = 1;
  return CkArithStatus::kOk;
}

int CkBigIntFromBytes(const uint8_t* bytes, uint32_t length, CkBigInt& r) {
  if (length == 0) return CkArithStatus::kEmptyInput;
  const auto n = static_cast<int>((length - 1) / kCkWordBytes + 1);
  if (r.allocated < n) CK_TRY(CkBigIntReserve(n + 1, r));
  uint32_t next = 0;
  for (int i = n - 1; i >= 0; --i) {
    CkWord word = 0;
    for (const uint32_t end = length - static_cast<uint32_t>(i) * kCkWordBytes; next < end; ++next) {
      word = word << 8 | bytes[next];
    }
    r.words[i] = word;
  }
  CkBigIntNormalise(n - 1, r);
  return CkArithStatus::kOk;
}

int CkBigIntToBytes(const CkBigInt& a, uint32_t capacity, uint32_t& outLength, uint8_t* out) {
  if (a.used > 1 && a.words[a.used - 1] == 0) return CkArithStatus::kMalformed;
  const uint32_t length = ByteLength(a);
  if (length > capacity) return CkArithStatus::kBufferTooSmall;
  WriteBytes(a, length, out);
  outLength = length;
  return CkArithStatus::kOk;
}

int CkBigIntToFixedBytes(const CkBigInt& a, uint32_t length, uint32_t capacity, uint32_t& outLength, uint8_t* out) {
  if (capacity < length || ByteLength(a) > length) return CkArithStatus::kDoesNotFit;
  WriteBytes(a, length, out);
  outLength = length;
  return CkArithStatus::kOk;
}

int CkBigIntCompare(const CkBigInt& a, const CkBigInt& b) {
  if (a.used != b.used) return a.used > b.used ? 1 : -1;
  return CkKernelCompare(a.words, b.words, a.used);
}
