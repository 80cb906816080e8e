// Whether work for a key (a folder, say) is due: the first time the key is
// asked for, and again once the interval has passed. Thread-safe. Shared by
// the platforms; standard library only, so the Win32 system layer may use it.
#pragma once

#include <chrono>
#include <map>
#include <mutex>

template <typename Key>
class OnceInAWhile {
 public:
  using Clock = std::chrono::steady_clock;
  explicit OnceInAWhile(Clock::duration interval) : interval_(interval) {}

  bool Due(const Key& key) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const Clock::time_point now = Clock::now();
    const auto it = last_.find(key);
    if (it != last_.end() && now - it->second < interval_) return false;
    // A long-running program copies into many folders; the memory stays small.
    if (last_.size() > 64) last_.clear();
    last_[key] = now;
    return true;
  }

 private:
  const Clock::duration interval_;
  std::mutex mutex_;
  std::map<Key, Clock::time_point> last_;
};
