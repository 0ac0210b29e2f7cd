// Lets a number of threads begin their work at the same moment.
#pragma once

#include <condition_variable>
#include <mutex>

namespace Testing {

// Used where std::latch would be: the run-time library here has no native wait for atomics, and its stand-in now
// and then misses a wake-up, which leaves a thread waiting for good.
class StartGate {
 public:
  explicit StartGate(int threads) : waiting_(threads) {}
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;

  // Returns once every thread has arrived.
  void ArriveAndWait() {
    std::unique_lock lock(lock_);
    if (--waiting_ <= 0) {
      open_.notify_all();
      return;
    }
    open_.wait(lock, [this] { return waiting_ <= 0; });
  }

 private:
  std::mutex lock_;
  std::condition_variable open_;
  int waiting_;  // guarded by lock_
};

}  // namespace Testing
