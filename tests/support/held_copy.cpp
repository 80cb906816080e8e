/*
 * Stands in for the system's file copy. Each call takes the next planned Hold and records its
 * source, its flag and its result. An unheld call finishes at once; a held call blocks the copying
 * thread until the test calls Release. mutex_ and changed_ are shared between that thread and the
 * test's thread, which calls WaitUntilHeld to learn that the copy is holding.
 */
#include "tests/support/held_copy.h"

#include <algorithm>


void HeldCopy::Plan(std::vector<Hold> holds) {
  const std::lock_guard<std::mutex> lock(mutex_);
  plan_ = std::move(holds);
}

void HeldCopy::Exists(const std::string& destinationSuffix) {
  const std::lock_guard<std::mutex> lock(mutex_);
  existing_.insert(destinationSuffix);
}

bool HeldCopy::WaitUntilHeld(std::chrono::milliseconds patience) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, patience, [this] { return holding_; });
}

void HeldCopy::Release() {
  const std::lock_guard<std::mutex> lock(mutex_);
  released_ = true;
  changed_.notify_all();
}

std::vector<HeldCopy::Call> HeldCopy::Calls() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

DWORD HeldCopy::CopyFile(const CString& source, const CString& destination, bool failIfExists, CopyProgress* progress) {
  std::unique_lock<std::mutex> lock(mutex_);
  const Hold hold = plan_.empty() ? Hold::kNone : plan_.front();
  // The last plan entry is never removed. With the plan {kUntilReleased, kNone}, the first copy
  // holds and every later copy finishes at once.
  if (plan_.size() > 1) plan_.erase(plan_.begin());
  const std::string name = destination.GetString();
  const bool exists = std::any_of(existing_.begin(), existing_.end(),
                                  [&](const std::string& suffix) { return name.ends_with(suffix); });
  DWORD result = ERROR_SUCCESS;
  if (failIfExists && exists) {
    result = ERROR_FILE_EXISTS;
  } else if (hold != Hold::kNone) {
    released_ = false;
    lock.unlock();
    // The lock is dropped while the progress report runs, so the test's thread is not kept waiting
    // on mutex_ during the callback.
    bool cancelled = !progress->OnProgress(kSize / 4, kSize);
    lock.lock();
    holding_ = true;
    changed_.notify_all();
    while (!released_ && !cancelled) {
      changed_.wait_for(lock, std::chrono::milliseconds(5));
      // kUntilReleasedIgnoringCancel asks only once, before the wait. A cancel that comes later is
      // never seen, and only Release ends that copy.
      if (hold == Hold::kUntilReleased) {
        lock.unlock();
        cancelled = !progress->OnProgress(kSize / 4, kSize);
        lock.lock();
      }
    }
    holding_ = false;
    result = cancelled ? ERROR_REQUEST_ABORTED : ERROR_SUCCESS;
  }
  calls_.push_back({source.GetString(), failIfExists, result});
  return result;
}
