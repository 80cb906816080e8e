// A copy for tests of the progress window, into a pretend folder. A copy
// the test holds reports a quarter of its bytes, then waits until the test
// lets it finish; meanwhile it keeps asking its progress report whether to go
// on, as the real copy does, and stops when told. A copy not held is done at
// once. Installed as the system's copy for the object's lifetime.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/services.h"
#include "tests/support/system_override.h"

class HeldCopy : public SystemOverride {
 public:
  enum class Hold { kNone, kUntilReleased, kUntilReleasedIgnoringCancel };
  static constexpr std::uint64_t kSize = std::uint64_t{10} << 20;


  // How the copies from now on behave, in turn; the last one stays.
  void Plan(std::vector<Hold> holds);
  // Copies to a destination ending so meet an existing file.
  void Exists(const std::string& destinationSuffix);

  // Waits (on the test's thread) until a held copy has made its first
  // report; false when none did within patience.
  bool WaitUntilHeld(std::chrono::milliseconds patience = std::chrono::seconds(10));
  void Release();

  struct Call {
    std::string source;
    bool failIfExists;
    DWORD result;
  };
  std::vector<Call> Calls();

 private:
  DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists,
                 CopyProgress* progress) override;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Hold> plan_;
  std::set<std::string> existing_;
  std::vector<Call> calls_;
  bool holding_ = false;
  bool released_ = false;
};
