// How the POSIX copy moves a file's contents: a reflink where the file
// system shares blocks, the kernel's own copy, or a buffer; in steps sized
// to the disk's pace, written out behind the copy before a replacement, and
// reported as they go. Part of the POSIX copy, not for other callers.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>

#include "framework/services.h"
#include "rules/copy_rules.h"

namespace posix_copy {

// Tells the caller how far the copy has come, at least every tenth of a
// second while bytes move, and carries its answer as the copy's result.
class ProgressReport {
 public:
  ProgressReport(CopyProgress* progress, std::uint64_t total)
      : rules_(progress == nullptr ? copy_rules::ProgressRules::Report()
                                   : [progress](std::uint64_t done, std::uint64_t all) {
                                       return progress->OnProgress(done, all);
                                     },
               total) {}

  // ERROR_REQUEST_ABORTED once the caller said stop.
  DWORD Start() { return rules_.Start() ? ERROR_SUCCESS : ERROR_REQUEST_ABORTED; }
  DWORD Moved(std::uint64_t bytes) { return rules_.Moved(bytes) ? ERROR_SUCCESS : ERROR_REQUEST_ABORTED; }
  DWORD Finish() { return rules_.Finish() ? ERROR_SUCCESS : ERROR_REQUEST_ABORTED; }

 private:
  copy_rules::ProgressRules rules_;
};

// Before a replacement, the new file has to be on disk before it takes the
// old one's name. Writing it out behind the copy, a piece at a time, keeps
// the final flush short, so that a cancel is never stuck in it, and lets the
// progress shown follow the disk rather than the cache.
class WriteBehind {
 public:
  explicit WriteBehind(bool enabled) : enabled_(enabled) {}
  bool enabled() const { return enabled_; }
  // Starts writing out everything up to end, and waits for what was started
  // the time before.
  void Advance([[maybe_unused]] int out, [[maybe_unused]] off_t end) {
#ifdef SYNC_FILE_RANGE_WRITE
    if (!enabled_ || end <= started_) return;
    if (started_ > waited_) {
      sync_file_range(out, waited_, started_ - waited_,
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
      waited_ = started_;
    }
    sync_file_range(out, started_, end - started_, SYNC_FILE_RANGE_WRITE);
    started_ = end;
#endif
  }

 private:
  bool enabled_;
  off_t started_ = 0;
  off_t waited_ = 0;
};

// Moves the contents of `in` (source) into `out`, from their current
// positions, reporting as it goes.
DWORD CopyContents(int in, int out, const struct stat& source, ProgressReport& report, WriteBehind& writeBehind);

}  // namespace posix_copy
