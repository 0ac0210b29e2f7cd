// The arithmetic against Boost.Multiprecision, on operands chosen to provoke every carry and correction.
#include <memory>
#include <random>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>
#include <gmock/gmock.h>

#include "crypto/support/allocation_watch.h"
#include "crypto/toolkit/bignum/crt.h"
#include "crypto/toolkit/bignum/exponentiation.h"
#include "crypto/toolkit/bignum/modular.h"

namespace {

using Number = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<>, boost::multiprecision::et_off>;
using testing::ElementsAre;

// Every size with kernels of its own, and sizes between and beyond them.
constexpr int kSizes[] = {1, 2, 3, 4, 6, 8, 11, 15, 16, 17, 32, 33};

Number PowerOfTwo(int k) { return Number(1) << k; }

// An integer with no spare word, so that the sanitizers see any write past the value.
struct Int : CkBigInt {
  Int() = default;
  // The words are exported lowest first, and zero becomes one zero word, the form that Value
  // accepts. The check is an EXPECT because an ASSERT returns from its function, which a
  // constructor does not allow.
  Int(const Number& value) {
    std::vector<CkWord> digits;
    export_bits(value, std::back_inserter(digits), kCkWordBits, false);
    EXPECT_EQ(CkBigIntReserve(digits.size(), *this), 0);
    std::ranges::copy(digits, words);
    used = digits.size();
  }
};

// The value, which must be in normal form.
Number Value(const CkBigInt& x) {
  // Normal form means at least one word and no zero word on top; zero itself is a single zero
  // word. Checking it here makes every test that reads a result check it too.
  EXPECT_TRUE(x.used == 1 || (x.used > 1 && x.words[x.used - 1] != 0));
  Number value;
  for (int i = x.used - 1; i >= 0; --i) value = value << kCkWordBits | x.words[i];
  return value;
}

// What an operation leaves in its last argument, or its status negated.
template <class Operation, class... Inputs>
Number Result(Operation operation, const Inputs&... inputs) {
  // Each input becomes an Int of its own, so the operation never sees its result share words with
  // an operand. Values are not negative, so a negated status such as -265 cannot be taken for one.
  Int r;
  const int status = operation(Int(inputs)..., r);
  return status == 0 ? Value(r) : Number(-status);
}

// Runs an operation that takes its argument first and changes its last operand. Some of these
// return nothing, and the compile-time branch keeps a status from being read from them; the others
// report failure as a negative number, as in Result.
template <class Operation, class Argument>
Number InPlace(Operation operation, const Argument& argument, const Number& start) {
  Int r(start);
  if constexpr (std::is_void_v<decltype(operation(argument, r))>) {
    operation(argument, r);
  } else if (const int status = operation(argument, r); status != 0) {
    return -status;
  }
  return Value(r);
}

// Result does not fit here because the power is not the last argument of CkModExp.
Number ModExp(const Number& base, const Number& exponent, const Number& m, const CkProgress* progress = nullptr) {
  Int r;
  const int status = CkModExp(Int(base), Int(exponent), Int(m), r, progress);
  return status == 0 ? Value(r) : Number(-status);
}

class BigInt : public testing::Test {
 protected:
  // Exactly that many words, most of them at the edges of their range.
  Number Awkward(int words) {
    // All ones is listed twice, so it is drawn twice as often as the other edges; it is the word
    // that passes a carry on.
    constexpr CkWord kEdges[] = {0, 1, ~0ULL, ~0ULL, ~1ULL, 1ULL << 63, (1ULL << 63) - 1};
    Number value;
    for (int i = 0; i < words; ++i) {
      // One draw in three gives a random word, the rest an edge.
      const CkWord word = random_() % 3 == 0 ? random_() : kEdges[random_() % std::size(kEdges)];
      // A zero in the leading place is replaced by 1, or the number would have fewer words than
      // asked for.
      value = value << kCkWordBits | (i == 0 && word == 0 ? 1 : word);
    }
    return value;
  }

  std::vector<Number> Operands() {
    std::vector<Number> operands = {0, 1, 2};
    for (const int words : kSizes) {
      // For each size: all ones, which overflows when 1 is added; the next number, which needs one
      // word more and is zero below it; and a mixed one. With 0, 1 and 2 that makes 39 operands.
      operands.insert(operands.end(), {PowerOfTwo(64 * words) - 1, PowerOfTwo(64 * words), Awkward(words)});
    }
    return operands;
  }

  // The generator has its default seed and each test gets a fresh fixture, so a failure comes back
  // with the same operands.
  std::mt19937_64 random_;
};

TEST_F(BigInt, ByteStringsDropLeadingZerosAndMustFit) {
  // Nine zeros and nine digits: the value takes two words, with only the last digit's worth, 1, in
  // the upper one.
  const uint8_t bytes[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Int x;
  EXPECT_EQ(CkBigIntFromBytes(bytes, 0, x), 258);
  ASSERT_EQ(CkBigIntFromBytes(bytes, sizeof bytes, x), 0);
  EXPECT_EQ(Value(x), Number("0x010203040506070809"));

  // The filler shows that the fixed-width form really writes its leading zeros.
  std::vector<uint8_t> out(sizeof bytes, 0xEE);
  uint32_t length = 0;
  // A width of 8 is too small for nine bytes, and a width of 18 does not fit into room for 17;
  // both give the same status.
  EXPECT_EQ(CkBigIntToFixedBytes(x, 8, 18, length, out.data()), 268);
  EXPECT_EQ(CkBigIntToFixedBytes(x, 18, 17, length, out.data()), 268);
  ASSERT_EQ(CkBigIntToFixedBytes(x, 18, 18, length, out.data()), 0);
  EXPECT_THAT(out, testing::ElementsAreArray(bytes, length));
  EXPECT_EQ(CkBigIntToBytes(x, 8, length, out.data()), 261);
  ASSERT_EQ(CkBigIntToBytes(x, 9, length, out.data()), 0);
  EXPECT_THAT(std::vector(out.begin(), out.begin() + length), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));

  // Zero still takes one byte, so it does not fit into no room at all.
  EXPECT_EQ(CkBigIntToBytes(Int(0), 0, length, out.data()), 261);
  ASSERT_EQ(CkBigIntToBytes(Int(0), 9, length, out.data()), 0);
  EXPECT_THAT(std::vector(out.begin(), out.begin() + length), ElementsAre(0));
  // Clearing the upper word by hand breaks the normal form, which the conversion has to notice.
  x.words[1] = 0;
  EXPECT_EQ(CkBigIntToBytes(x, 18, length, out.data()), 260);
}

TEST_F(BigInt, SizesThatWouldWrapAreLackOfMemory) {
  Int x(5);
  // At eight bytes a word this is 2^32 + 8 bytes, which would be 8 in 32 bits: a tiny array for a
  // huge count.
  EXPECT_EQ(CkBigIntGrow((1 << 29) + 1, x), 256);
  EXPECT_EQ(x.words, nullptr);
  EXPECT_EQ(InPlace(CkBigIntShiftLeftWords, INT32_MAX, 5), -256);
}

// In 32 bits their lengths would read as negative and as 1, and either would give the base as the power.
TEST_F(BigInt, ExponentsTooLongToCountAreLackOfMemory) {
  for (const int words : {(1 << 25) + 2, (1 << 26) + 1}) {
    // Only the ends are written, and the integer does not own the array, so that the rest is never paged in.
    const std::unique_ptr<CkWord[]> array(new CkWord[words]);
    // The array is made without initial values, since writing them all would touch every page.
    // With a top word of 1 the bit length is 64 * (words - 1) + 1, that is 2^31 + 65 and 2^32 + 1.
    array[0] = 0;
    array[words - 1] = 1;
    CkBigInt exponent, r;
    exponent.used = words;
    exponent.words = array.get();
    EXPECT_EQ(CkModExp(Int(2), exponent, Int(7), r, nullptr), 256) << words;
    // The integer forgets the borrowed words here, so that only the unique_ptr releases them.
    CkBigIntInit(exponent);
  }
}

TEST_F(BigInt, SumsDifferencesAndProducts) {
  const std::vector<Number> operands = Operands();
  for (const Number& a : operands) {
    for (const Number& b : operands) {
      ASSERT_EQ(Result(CkBigIntAdd, a, b), a + b);
      ASSERT_EQ(InPlace(CkBigIntAddInPlace, Int(b), a), a + b);
      // Integers have no sign, so a difference below zero is a status, 265, and not a value.
      ASSERT_EQ(Result(CkBigIntSub, a, b), a < b ? -265 : a - b);
      ASSERT_EQ(InPlace(CkBigIntSubInPlace, Int(b), a), a < b ? -265 : a - b);
      ASSERT_EQ(Result(CkBigIntMul, a, b), a * b);
      Int r;
      int sign = 0;
      const int aSign = random_() % 2 ? 1 : -1;
      const int bSign = random_() % 2 ? 1 : -1;
      // Here the signs travel beside the magnitudes. They are drawn at random, so that sums as
      // well as differences of magnitudes occur.
      ASSERT_EQ(CkBigIntSignedSub(Int(a), aSign, Int(b), bSign, r, sign), 0);
      ASSERT_EQ(sign * Value(r), aSign * a - bSign * b);
    }
    ASSERT_EQ(InPlace(CkBigIntAddWord, 2U, a), a + 2);
    ASSERT_EQ(InPlace(CkBigIntSubWord, 2U, a), a < 2 ? -265 : a - 2);
    Int doubled(a);
    // Both operands are the same integer. When the sum carries into a new word the storage has to
    // grow, and the addend moves with it.
    ASSERT_EQ(CkBigIntAddInPlace(doubled, doubled), 0);
    ASSERT_EQ(Value(doubled), 2 * a);
  }
}

TEST_F(BigInt, DivisionCorrectsItsEstimates) {
  // The ASSERTs leave only this lambda, so the loops below go on to the next pair after a failure.
  const auto check = [](const Number& a, const Number& b) {
    Int q, r;
    ASSERT_EQ(CkBigIntDivMod(Int(a), Int(b), q, r), 0);
    ASSERT_EQ(Value(q), a / b) << a << " by " << b;
    ASSERT_EQ(Value(r), a % b) << a << " by " << b;
  };
  for (const Number& a : Operands()) {
    for (const Number& b : Operands()) {
      if (b != 0) check(a, b);
    }
    EXPECT_EQ(Result(CkBigIntMod, a, 0), -262);
  }
  // Dividends have two to six words and divisors one to four, so the divisor is at times the
  // longer one, as with two words by four.
  for (int i = 0; i < 2000; ++i) check(Awkward(2 + i % 5), Awkward(1 + i % 4));
}

TEST_F(BigInt, SingleWordHelpers) {
  for (const CkWord w : {1ULL, 7ULL, 0xFFFFFFFFULL, 1ULL << 32, ~0ULL}) {
    const Number a = Awkward(5);
    CkWord remainder = 0;
    ASSERT_EQ(CkModWord(Int(a), w, remainder), 0);
    EXPECT_EQ(remainder, a % w);
  }
  CkWord high = 0;
  CkWord low = 0;
  EXPECT_EQ(CkModWord(Int(5), 0, low), 263);
  // (2^64 - 1)^2 is 2^128 - 2^65 + 1, so the low word returned is 1 and the high word is 2^64 - 2.
  EXPECT_EQ(CkWordMul(high, ~0ULL, ~0ULL), 1U);
  EXPECT_EQ(high, ~1ULL);
  // One step takes in only the upper half of the third argument, here 5. The dividend is (2^62 +
  // 1) * 2^32 + 5, and division by 2^63 gives 2^31 with 2^32 + 5 left over; the 9 plays no part.
  CkWordDivStep(1ULL << 63, (1ULL << 62) + 1, 5ULL << 32 | 9, high, low);
  EXPECT_EQ(high, 1U << 31);
  EXPECT_EQ(low, (1ULL << 32) + 5);
}

TEST_F(BigInt, BitsAndShifts) {
  for (const Number& a : Operands()) {
    // The library counts one bit for zero, while msb is not defined there and must not be called.
    ASSERT_EQ(CkBigIntBitLength(Int(a)), a == 0 ? 1 : msb(a) + 1);
    ASSERT_EQ(Result(CkBigIntHalveInto, a), a / 2);
    // The distances lie on both sides of a word boundary. 3000 is beyond the largest operand,
    // which has 2113 bits, so shifting right gives zero and setting a bit has to extend the
    // number.
    for (const int k : {0, 1, 63, 64, 65, 128, 1024, 3000}) {
      ASSERT_EQ(InPlace(CkBigIntShiftLeft, k, a), a << k);
      ASSERT_EQ(InPlace(CkBigIntShiftRight, k, a), a >> k);
      ASSERT_EQ(InPlace(CkBigIntSetBit, k, a), a | PowerOfTwo(k));
      ASSERT_EQ(InPlace(CkBigIntClearBit, k, a), a - (a & PowerOfTwo(k)));
      ASSERT_EQ(InPlace(CkBigIntSetPowerOfTwo, k, a), PowerOfTwo(k));
      int bit = -1;
      CkBigIntTestBit(k, Int(a), bit);
      ASSERT_EQ(bit, bit_test(a, k));
    }
  }
  EXPECT_EQ(InPlace(CkBigIntSetPowerOfTwo, -1, 0), -260);
}

// x = a * b / R mod m exactly when x is reduced and x * R = a * b.
void CheckMontgomeryProducts(const Number& a, const Number& b, const Number& m) {
  const Int modulus(m);
  // R is 2^shift, one full word for each word of the modulus.
  const int shift = modulus.used * kCkWordBits;
  CkWord mPrime = 0;
  ASSERT_EQ(CkMontConstant(modulus, mPrime), 0);
  // Multiplying the result by R checks it without needing an inverse of R. The bound is checked
  // apart, because the congruence would also hold for x + m.
  const auto expectProduct = [&](int status, const Int& x, const Number& product) {
    ASSERT_EQ(status, 0);
    ASSERT_LT(Value(x), m);
    ASSERT_EQ((Value(x) << shift) % m, product % m) << a << ", " << b << " modulo " << m;
  };
  Int r[5];
  expectProduct(CkMontMultiply(Int(a), Int(b), modulus, mPrime, r[0]), r[0], a * b);
  expectProduct(CkMontMultiplyFixed(Int(a), Int(b), modulus, mPrime, r[1]), r[1], a * b);
  expectProduct(CkMontSquare(Int(a), modulus, mPrime, r[2]), r[2], a * a);
  expectProduct(CkMontSquareFixed(Int(a), modulus, mPrime, r[3]), r[3], a * a);
  // Converting out is a product with 1, so x * R has to give back a itself.
  expectProduct(CkMontConvertOut(Int(a), modulus, mPrime, r[4]), r[4], a);
  ASSERT_EQ(Result(CkMontConvertIn, a, m), (a << shift) % m);
}

TEST_F(BigInt, MontgomeryProductsAtEveryKernelSize) {
  for (const int words : kSizes) {
    const Number allOnes = PowerOfTwo(64 * words) - 1;
    // The moduli are all ones, one with a top word of only 2 (or just 3 in a single word), and two
    // mixed ones. Setting the low bits keeps those odd, as Montgomery reduction requires.
    for (const Number& m : {allOnes, PowerOfTwo(64 * words - 63) + 1, Awkward(words) | 3, Awkward(words) | 3}) {
      const Number operands[] = {0, 1, m - 1, m - 2, Awkward(words) % m, Awkward((words + 1) / 2) % m};
      for (const Number& a : operands) {
        for (const Number& b : operands) CheckMontgomeryProducts(a, b, m);
      }
    }
    // A product that is a multiple of the modulus reduces to the modulus itself before the last subtraction.
    CheckMontgomeryProducts(allOnes / 3, 3, allOnes);
    // An operand must lie below the modulus, and one equal to it is already refused.
    EXPECT_EQ(Result(CkMontConvertIn, allOnes, allOnes), -264);
  }
}

TEST_F(BigInt, ExponentiationAtEveryWindowAndKernelSize) {
  const Number m = Awkward(2) | 3;
  const Number base = Awkward(2) % m;
  for (const int bits : {2, 3, 18, 19, 79, 80, 381, 382, 1019, 1020}) {
    const Number top = PowerOfTwo(bits - 1);
    // Each exponent has exactly the given number of bits: only the top one, both ends, all of
    // them, and a mixture whose lower part is cut to stay below the top bit.
    for (const Number& exponent : {top, top + 1, 2 * top - 1, top + Awkward(16) % top}) {
      ASSERT_EQ(ModExp(base, exponent, m), powm(base, exponent, m)) << exponent;
    }
  }
  for (const int words : kSizes) {
    const Number modulus = Awkward(words) | 3;
    for (const Number& x : {Number(0), Number(1), Awkward(words) % modulus}) {
      ASSERT_EQ(ModExp(x, 0xB5C3D, modulus), powm(x, Number(0xB5C3D), modulus)) << words;
    }
  }
  // The even modulus 8 is accepted for the exponents 0 and 1, which need no multiplication, and
  // refused from 2 on. A base equal to the modulus is refused even for exponent 0.
  EXPECT_EQ(ModExp(3, 0, 8), 1);
  EXPECT_EQ(ModExp(3, 1, 8), 3);
  EXPECT_EQ(ModExp(3, 2, 8), -263);
  EXPECT_EQ(ModExp(7, 0, 7), -264);
  for (const int exponent : {2, 3}) {
    Int r;
    ASSERT_EQ(CkModExpSmall(Int(7), Int(exponent), Int(100), r, 2, nullptr), 0);
    // The even modulus 100 works here: 7^2 is 49, and 7^3 = 343 leaves 43.
    EXPECT_EQ(Value(r), exponent == 2 ? 49 : 43);
  }
}

TEST_F(BigInt, RecodingLeavesOnlyOddWindows) {
  // The largest value, then the pairs.
  const auto recode = [](int exponent) {
    CkArray<CkExponentWindow> list;
    int windowSize = 0;
    uint32_t count = 0;
    // The first place is kept for the largest value, which the call below fills in.
    std::vector<uint32_t> numbers(1);
    EXPECT_EQ(CkExponentRecode(Int(exponent), windowSize, list, count, numbers[0]), 0);
    // An entry without squarings marks the end of the list.
    for (uint32_t i = 0; i < count / 2 && list[i].squarings != 0; ++i) {
      numbers.insert(numbers.end(), {list[i].squarings, list[i].value});
    }
    // Recoding into the list that the first call has filled has to be refused.
    EXPECT_EQ(CkExponentRecode(Int(exponent), windowSize, list, count, count), 260);
    return numbers;
  };
  // Reading starts from 1, the leading bit; each pair squares that often and then multiplies by
  // the base to the given value. For 53 the exponent grows 1, 2 + 1 = 3, 12 + 1 = 13, 52 + 1 = 53.
  // For 379 it grows 1, 11, 47, 379. For 64 six squarings suffice, and the value 0 stands for no
  // multiplication.
  EXPECT_THAT(recode(53), ElementsAre(1, 1, 1, 2, 1, 2, 1));
  EXPECT_THAT(recode(379), ElementsAre(3, 3, 3, 2, 3, 3, 3));
  EXPECT_THAT(recode(64), ElementsAre(0, 6, 0));
}

TEST_F(BigInt, ModularOperationsReduceAnyOperands) {
  for (const Number& m : {Number(1), Number(10), Awkward(3)}) {
    const Number operands[] = {0, 1, m - 1, m, 2 * m, 3 * m + 1, Awkward(7)};
    for (const Number& a : operands) {
      for (const Number& b : operands) {
        ASSERT_EQ(Result(CkModAdd, a, b, m), (a + b) % m);
        // The remainder in Boost takes the sign of the dividend, so m is added before the second
        // reduction: (0 - 1) % 10 is -1, which becomes 9.
        ASSERT_EQ(Result(CkModSub, a, b, m), ((a - b) % m + m) % m);
        ASSERT_EQ(Result(CkModMul, a, b, m), a * b % m);
      }
    }
  }
}

// Gives u, v and g, or a single negated status, so the two outcomes also differ in length.
std::vector<Number> ExtendedGcd(const Number& a, const Number& b) {
  Int u, v, g;
  if (const int status = CkExtendedGcd(Int(a), Int(b), u, v, g); status != 0) return {-status};
  return {Value(u), Value(v), Value(g)};
}

TEST_F(BigInt, DivisorsAndInverses) {
  for (int i = 0; i < 150; ++i) {
    const Number m = Awkward(1 + i % 5) + 2;
    // This keeps a between 1 and m - 1; m is at least 3, so the division is never by zero.
    const Number a = 1 + Awkward(1 + i % 6) % (m - 1);
    const Number g = gcd(a, m);
    ASSERT_EQ(Result(CkGcd, a, m), g);
    const std::vector<Number> found = ExtendedGcd(a, m);
    ASSERT_THAT(found, ElementsAre(testing::Le(m), testing::Le(a), g));
    // Neither factor is negative, so u * a + v * m = g cannot hold as written; each product is
    // checked modulo the other operand. For 7 and 3 the factors are 1 and 5: 7 is 1 modulo 3, and
    // 15 is 1 modulo 7.
    ASSERT_EQ((found[0] * a - g) % m, 0);
    ASSERT_EQ((found[1] * m - g) % a, 0);
    ASSERT_EQ(Result(CkModInverse, a, m), g == 1 ? found[0] : -267) << a << " modulo " << m;
  }
  EXPECT_THAT(ExtendedGcd(7, 3), ElementsAre(1, 5, 1));
  EXPECT_THAT(ExtendedGcd(5, 5), ElementsAre(0, 1, 5));
  EXPECT_THAT(ExtendedGcd(0, 5), ElementsAre(1, 0, 5));
  EXPECT_THAT(ExtendedGcd(0, 0), ElementsAre(-266));
  EXPECT_EQ(Result(CkGcd, 0, 7), 7);
  EXPECT_EQ(Result(CkGcd, 0, 0), -266);
  // A number above the modulus is reduced first, as 10 modulo 7 shows: 3 * 5 = 15. A nonzero
  // multiple of the modulus gives 264, whereas zero or a shared divisor gives 267. Modulo 1 the
  // inverse of 0 is 0.
  const int inverses[][3] = {{0, 1, 0},    {10, 7, 5},    {0, 7, -267}, {2, 4, -267},
                             {4, 4, -264}, {14, 7, -264}, {3, 0, -263}};
  for (const auto& [a, m, expected] : inverses) EXPECT_EQ(Result(CkModInverse, a, m), expected) << a << ", " << m;
}

// A key whose primes are all ones, or nearly so, and of very different sizes.
class Crt : public BigInt {
 protected:
  Crt() {
    const Number values[] = {PowerOfTwo(89) - 1, PowerOfTwo(255) - 19, PowerOfTwo(61) - 1, PowerOfTwo(127) - 1};
    // Each exponent is d modulo p - 1. The coefficients are inverses found as powers to p - 2: the
    // first inverts the second prime modulo the first, and later ones invert the product of all
    // earlier primes. Modulus(i) reads primes_, so the primes have to be set in this order.
    for (int i = 0; i < 4; ++i) {
      Set(primes_[i], values[i]);
      Set(exponents_[i], d_ % (values[i] - 1));
      if (i == 1) Set(coefficients_[0], powm(values[1], values[0] - 2, values[0]));
      if (i > 1) Set(coefficients_[i - 1], powm(Modulus(i), values[i] - 2, values[i]));
    }
  }

  static void Set(CkBigInt& x, const Number& value) { EXPECT_EQ(CkBigIntCopy(Int(value), x), 0); }
  Number Modulus(int count) { return count == 0 ? 1 : Modulus(count - 1) * Value(primes_[count - 1]); }
  int Combine(const CkBigInt& c, int count, CkBigInt& r, const CkProgress* progress = nullptr) {
    return CkCrtCombine(c, count, primes_, exponents_, coefficients_, r, progress);
  }

  // Drawn from the generator in the base class, which is constructed before this member.
  const Number d_ = Awkward(5);
  CkBigInt primes_[4], exponents_[4], coefficients_[3];
};

TEST_F(Crt, AgreesWithPlainExponentiation) {
  for (const int count : {2, 3, 4}) {
    const Number n = Modulus(count);
    // A value that is itself one of the primes has remainder zero for that prime and not for the
    // others.
    for (const Number& c : {Number(0), Number(1), n - 1, Value(primes_[0]), Value(primes_[1]), Awkward(9) % n}) {
      Int r;
      ASSERT_EQ(Combine(Int(c), count, r), 0);
      EXPECT_EQ(Value(r), powm(c, d_, n)) << count << " primes, " << c;
    }
  }
}

TEST_F(Crt, StopsAtAnyProgressCall) {
  int callsLeft = 0;
  // The callback cannot capture, so the counter reaches it through the pointer. It asks to stop at
  // the call that brings the counter to zero.
  const CkProgress progress = {[](void* left) -> int { return --*static_cast<int*>(left) == 0; }, &callsLeft};
  // Every round stops one call later than the one before, until a run ends with calls to spare.
  for (int calls = 1;; ++calls) {
    callsLeft = calls;
    Int r;
    const int status = Combine(Int(12345), 3, r, &progress);
    if (callsLeft > 0) {
      EXPECT_EQ(status, 0);
      EXPECT_GT(calls, 20);
      return;
    }
    ASSERT_EQ(status, 1);
    // A further call after the request to stop would have taken the counter to -1.
    ASSERT_EQ(callsLeft, 0);
  }
}

TEST_F(Crt, AFailedAllocationIsReportedAndLeaksNothing) {
  // The inverses are taken once modulo an odd and once modulo an even number.
  const Int c(Awkward(6)), odd(PowerOfTwo(521) - 1), even(PowerOfTwo(400)), small(PowerOfTwo(200) + 1);
  Testing::ExpectSurvivesFailedAllocations(
      [&] {
        // The results live inside the lambda, so they are released on each run, also when CK_TRY
        // leaves early. The 256 below is the status that lack of memory gives in the tests above.
        CkBigInt r[5];
        CK_TRY(Combine(c, 3, r[0]));
        CK_TRY(CkModInverse(c, odd, r[1]));
        CK_TRY(CkModInverse(small, even, r[2]));
        CK_TRY(CkGcd(small, even, r[3]));
        return CkModAdd(odd, c, small, r[4]);
      },
      256);
}

}  // namespace
