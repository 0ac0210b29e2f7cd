#pragma once

#include "crypto/toolkit/bignum/word.h"

// The three-word running sum of one column of a product. Working column by column keeps the sum in registers and
// stores each output word once.
class CkColumnSum {
 public:
  [[gnu::always_inline]] void Add(CkDoubleWord term) { top_ += __builtin_add_overflow(low_, term, &low_); }

  // Adds a[0] * b[0] + a[1] * b[-1] + ..., Count terms in all.
  template <int Count>
  [[gnu::always_inline]] void AddProducts(const CkWord* a, const CkWord* b) {
    if constexpr (Count > 0) {
      Add(CkDoubleWord{*a} * *b);
      if constexpr (Count > 1) AddProducts<Count - 1>(a + 1, b - 1);
    }
  }

  // The same for a count that is known only at run time: a[i] * b[column - i] for first <= i < last.
  [[gnu::always_inline]] void AddProducts(const CkWord* a, const CkWord* b, int column, int first, int last) {
    constexpr int kBlock = 8;
    int i = first;
    for (; last - i >= kBlock; i += kBlock) AddProducts<kBlock>(a + i, b + (column - i));
    for (; i < last; ++i) AddProducts<1>(a + i, b + (column - i));
  }

  [[gnu::always_inline]] void AddTwice(const CkColumnSum& other) {
    top_ += other.top_ << 1 | CkHighWord(other.low_) >> (kCkWordBits - 1);
    Add(other.low_ << 1);
  }

  // Adds the multiple of the modulus word that clears the low word, moves to the next column and returns the factor.
  [[gnu::always_inline]] CkWord Cancel(CkWord m0, CkWord mPrime) {
    const CkWord quotient = CkLowWord(low_) * mPrime;
    Add(CkDoubleWord{quotient} * m0);
    Next();
    return quotient;
  }

  // Returns the finished word; the rest carries into the next column.
  [[gnu::always_inline]] CkWord Next() {
    const CkWord word = CkLowWord(low_);
    low_ = CkJoinWords(top_, CkHighWord(low_));
    top_ = 0;
    return word;
  }

 private:
  CkDoubleWord low_ = 0;
  CkWord top_ = 0;
};
