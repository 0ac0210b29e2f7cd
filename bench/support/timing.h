// What the benchmark programs share.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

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

template <class Operation>
double Microseconds(Operation& operation) {
  const auto start = std::chrono::steady_clock::now();
  operation();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> times) {
  std::ranges::sort(times);
  return times[times.size() / 2];
}

// Runs the two in turn and prints the median microseconds of each, divided by the units of work in one run. This is
// for work that other processes share in, which CPU time would miss; taking turns puts the same load on both.
template <class Ours, class Reference>
void PrintWallTimes(Ours ours, Reference reference, int units = 1) {
  constexpr size_t kFewestTurns = 16;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  std::vector<double> ourTimes;
  std::vector<double> referenceTimes;
  while (ourTimes.size() < kFewestTurns || std::chrono::steady_clock::now() < end) {
    ourTimes.push_back(Microseconds(ours));
    referenceTimes.push_back(Microseconds(reference));
    // The other way round, so that neither always finds the heap and the caches as the other left them.
    referenceTimes.push_back(Microseconds(reference));
    ourTimes.push_back(Microseconds(ours));
  }
  std::printf("%f %f\n", Median(ourTimes) / units, Median(referenceTimes) / units);
}

}  // namespace Bench
