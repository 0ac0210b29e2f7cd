#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Util {

// A list that some threads change while others walk it. A change replaces the list by an edited copy, so a reader holds
// no lock while it works, and what it sees stays alive until it is done.
template <class Item>
class SnapshotList {
 public:
  using Items = std::vector<Item>;

  // Keep the result in a variable for as long as its items are used.
  [[nodiscard]] std::shared_ptr<const Items> Snapshot() const {
    const std::lock_guard lock(lock_);
    return items_;
  }

  // `edit` runs under the list's lock. What it removes is destroyed after that has been released.
  template <class Edit>
  void Change(Edit edit) {
    std::shared_ptr<const Items> old;
    const std::lock_guard lock(lock_);
    auto edited = std::make_shared<Items>(*items_);
    edit(*edited);
    old = std::exchange(items_, std::move(edited));
  }

  void Append(Item item) {
    Change([&](Items& items) { items.push_back(item); });
  }

 private:
  mutable std::mutex lock_;
  std::shared_ptr<const Items> items_ = std::make_shared<Items>();
};

}  // namespace Util
