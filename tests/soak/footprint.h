// Finds leaks by what the whole process holds before and after many rounds of the same work.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>

struct Footprint {
  // Of all heaps, so these cover new, malloc, BSTR and COM's task memory in every module.
  int64_t bytes = 0;
  int64_t blocks = 0;
  int64_t handles = 0;
  // The share of the C run time's heap, which the module uses and the system's libraries do not.
  int64_t runTimeBytes = 0;

  bool operator==(const Footprint&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Footprint& footprint);
};

// True under scripts/soak, false under scripts/test.
bool IsFullLength();
inline int Rounds(int brief, int full) { return IsFullLength() ? full : brief; }

// Warms up with one round, repeats the work, and gives what the repetitions added. A failed expectation ends the
// rounds. A call to another process starts threads in this one that come and go as they please, and would disturb every
// later measurement: a test that makes one needs a fresh process.
Footprint GrowthOver(int rounds, const std::function<void()>& work);

constexpr Footprint kNoGrowth;

// How many handles of each kind the process holds, by the system's name for the kind ("Event", "File", "Key").
std::map<std::string, int64_t> HandlesByKind();
