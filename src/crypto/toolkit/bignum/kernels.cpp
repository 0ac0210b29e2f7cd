/*
 * Implements the word loops under the arithmetic in two kinds. Simple loops go word by word and
 * pass a carry or borrow upward; the products and reductions go column by column, gathering in a
 * CkColumnSum what belongs to one result word before storing it. CkFindKernels picks the
 * fixed-size set for a word count, and its callers need another route when it returns null. Both
 * reductions end in SubtractModulusOnce.
 */
#include "crypto/toolkit/bignum/kernels.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "crypto/toolkit/bignum/column_sum.h"

namespace {

// Calls the body with each of the compile-time constants 0 to Count - 1.
template <int Count, class Body>
[[gnu::always_inline]] inline void Unroll(Body body) {
  if constexpr (Count > 0) {
    // Recursing first makes the constants run upward. The column bodies depend on that, as each
    // leaves its carry to the next.
    Unroll<Count - 1>(body);
    body(std::integral_constant<int, Count - 1>{});
  }
}

// A reduced value is below 2m, so one subtraction brings it into range.
CkWord SubtractModulusOnce(CkWord* out, const CkWord* m, int n, CkWord carry) {
  // A carry means that the value is 2^(64n) + out, which is above m whatever the comparison says.
  // The borrow of the subtraction cancels that carry and is dropped.
  if (carry != 0 || CkKernelCompare(out, m, n) >= 0) CkKernelSub(out, out, m, n);
  return carry;
}

constexpr CkKernelSet kKernelSets[] = {
    {2, CkKernelSquare2, CkKernelMultiply2, CkKernelReduce2},
    {4, CkKernelSquare4, CkKernelMultiply4, CkKernelReduce4},
    {6, CkKernelSquare6, CkKernelMultiply6, CkKernelReduce6},
    {8, CkKernelSquare8, CkKernelMultiply8, CkKernelReduce8},
    {11, CkKernelSquare11, CkKernelMultiply11, CkKernelReduce11},
    {16, CkKernelSquare16, CkKernelMultiply16, CkKernelReduce16},
};

}  // namespace

CkWord CkKernelAdd(CkWord* out, const CkWord* a, const CkWord* b, int n) {
  CkWord carry = 0;
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) {
    const CkWord sum = a[i] + b[i];
    const CkWord total = sum + carry;
    // At most one test is true: a sum that wrapped is at most 2^64 - 2 and has room for the carry.
    // The result is stored last because out may be b, which the test still reads.
    carry = CkWord{sum < b[i]} + CkWord{total < sum};
    out[i] = total;
  }
  return carry;
}

CkWord CkKernelSub(CkWord* out, const CkWord* a, const CkWord* b, int n) {
  CkWord borrow = 0;
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) {
    const CkWord difference = a[i] - b[i];
    const CkWord total = difference - borrow;
    borrow = CkWord{a[i] < b[i]} + CkWord{difference < borrow};
    out[i] = total;
  }
  return borrow;
}

CkWord CkKernelMulAdd(CkWord* out, const CkWord* a, int n, CkWord w) {
  CkWord carry = 0;
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) {
    const CkDoubleWord product = CkDoubleWord{a[i]} * w;
    CkWord low = CkLowWord(product);
    CkWord high = CkHighWord(product);
    // The high word cannot overflow: the largest product plus two full words is (2^64 - 1)^2 + 2 *
    // (2^64 - 1) = 2^128 - 1.
    high += __builtin_add_overflow(low, out[i], &low);
    high += __builtin_add_overflow(low, carry, &low);
    out[i] = low;
    carry = high;
  }
  return carry;
}

CkWord CkKernelMulSub(CkWord* out, const CkWord* a, int n, CkWord w) {
  CkWord borrow = 0;
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) {
    const CkDoubleWord product = CkDoubleWord{a[i]} * w;
    CkWord low = out[i];
    CkWord high = CkHighWord(product);
    high += __builtin_sub_overflow(low, CkLowWord(product), &low);
    high += __builtin_sub_overflow(low, borrow, &low);
    out[i] = low;
    borrow = high;
  }
  return borrow;
}

int CkKernelCompare(const CkWord* a, const CkWord* b, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}

template <int N>
[[gnu::flatten]] void CkFixedKernels<N>::Square(CkWord* out, const CkWord* a) {
  CkColumnSum sum;
  Unroll<2 * N - 1>([&](auto column) {
    constexpr int kFirst = std::max(0, column - N + 1);
    CkColumnSum crossProducts;
    // Pairs of unequal indexes are summed once and doubled below. For N = 4 and column 4, kFirst
    // is 1 and the count is 5 / 2 - 1 = 1, so a[1] * a[3] is doubled and a[2] squared is added
    // once.
    crossProducts.AddProducts<(column + 1) / 2 - kFirst>(a + kFirst, a + (column - kFirst));
    if (column % 2 == 0) sum.AddProducts<1>(a + column / 2, a + column / 2);
    sum.AddTwice(crossProducts);
    out[column] = sum.Next();
  });
  out[2 * N - 1] = sum.Next();
}

template <int N>
[[gnu::flatten]] void CkFixedKernels<N>::Multiply(CkWord* out, const CkWord* a, const CkWord* b) {
  CkColumnSum sum;
  Unroll<2 * N - 1>([&](auto column) {
    constexpr int kFirst = std::max(0, column - N + 1);
    // For N = 4 and column 5, kFirst is 2 and two products remain: a[2] * b[3] and a[3] * b[2].
    sum.AddProducts<column + 1 - 2 * kFirst>(a + kFirst, b + (column - kFirst));
    out[column] = sum.Next();
  });
  out[2 * N - 1] = sum.Next();
}

// The quotient words live in out: the result overwrites each one just after its last use.
template <int N>
[[gnu::flatten]] CkWord CkFixedKernels<N>::Reduce(CkWord* out, const CkWord* t, const CkWord* m, int, CkWord mPrime) {
  CkColumnSum sum;
  Unroll<N>([&](auto i) {
    sum.Add(t[i]);
    sum.AddProducts<i>(out, m + i);
    out[i] = sum.Cancel(m[0], mPrime);
  });
  Unroll<N>([&](auto i) {
    sum.Add(t[N + i]);
    // Column N + i needs only the quotient words above i. For N = 4 and i = 1 these give out[2] *
    // m[3] and out[3] * m[2].
    sum.AddProducts<N - 1 - i>(out + i + 1, m + N - 1);
    out[i] = sum.Next();
  });
  return SubtractModulusOnce(out, m, N, sum.Next());
}

CkWord CkKernelReduceBlocks(CkWord* out, const CkWord* t, const CkWord* m, int n, CkWord mPrime) {
  CkColumnSum sum;
  for (int i = 0; i < n; ++i) {
    sum.Add(t[i]);
    sum.AddProducts(out, m, i, 0, i);
    out[i] = sum.Cancel(m[0], mPrime);
  }
  for (int i = 0; i < n; ++i) {
    sum.Add(t[n + i]);
    sum.AddProducts(out, m, n + i, i + 1, n);
    out[i] = sum.Next();
  }
  return SubtractModulusOnce(out, m, n, sum.Next());
}

// The member templates are defined only here, so other files can link just the sizes listed. A new
// size also needs its constants in the header and a row in kKernelSets to be found.
template struct CkFixedKernels<2>;
template struct CkFixedKernels<4>;
template struct CkFixedKernels<6>;
template struct CkFixedKernels<8>;
template struct CkFixedKernels<11>;
template struct CkFixedKernels<16>;

const CkKernelSet* CkFindKernels(int n) {
  const auto* set = std::ranges::find(kKernelSets, n, &CkKernelSet::words);
  return set == std::end(kKernelSets) ? nullptr : set;
}
