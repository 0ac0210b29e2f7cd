// What the native benchmark programs share.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Bench {

// A figure for an operation that failed would mean nothing.
inline void Require(int status) {
  if (status == 0) return;
  std::fprintf(stderr, "an operation failed with status %d\n", status);
  std::exit(EXIT_FAILURE);
}

// Repeats the operation for a second and prints its microseconds. CPU time is used, which others' load does not add to.
template <class Operation>
void PrintCpuTime(Operation operation) {
  constexpr int kBatch = 64;
  const std::clock_t start = std::clock();
  double seconds = 0;
  long count = 0;
  for (; seconds < 1; count += kBatch) {
    for (int i = 0; i < kBatch; ++i) operation();
    seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  std::printf("%f\n", seconds * 1e6 / static_cast<double>(count));
}

}  // namespace Bench
