// Watches the toolkit's heap calls, and makes them fail.
#pragma once

#include <cstddef>
#include <functional>
#include <map>

#include "crypto/support/statuses.h"

namespace Testing {

// Sees the blocks allocated during its life. One at a time, on one thread.
class AllocationWatch {
 public:
  static constexpr int kNever = -1;

  // The allocation with this number, counted from 0, fails.
  explicit AllocationWatch(int failing = kNever);
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;
  ~AllocationWatch();

  int Attempts() const { return attempts_; }
  bool HasFailedOne() const { return failing_ != kNever && attempts_ > failing_; }
  size_t LiveBlocks() const { return sizes_.size(); }
  // Blocks that were freed while they held something other than zeros, or than the 0xFF that a Buffer leaves.
  int UnwipedBlocks() const { return unwiped_; }

  // For the wrapped heap calls.
  bool Permit() { return attempts_++ != failing_; }
  void Allocated(void* block, size_t size);
  void Releasing(void* block);

 private:
  int failing_;
  int attempts_ = 0;
  int unwiped_ = 0;
  std::map<void*, size_t> sizes_;
};

// Runs the scenario once for each allocation it makes, failing that one, and expects `noMemory` as its answer; then
// expects 0 from an undisturbed run. No run may leak a block or free one unwiped.
void ExpectSurvivesFailedAllocations(const std::function<int()>& scenario, int noMemory = kNoMemory);

}  // namespace Testing
