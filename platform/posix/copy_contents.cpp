#include "platform/posix/copy_contents.h"

#include <sys/ioctl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>

#include "platform/posix/copy_errors.h"

namespace posix_copy {
namespace {

constexpr std::size_t kBufferSize = std::size_t{128} << 10;

DWORD WriteAll(int out, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(out, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError(Side::kDestination);
    }
    if (written == 0) return ERROR_WRITE_FAULT;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return ERROR_SUCCESS;
}

// How much one step of the copy moves: it grows while a step is quick and
// shrinks when one is slow, so that a step takes some tens of milliseconds
// on any disk, and a cancel lands well within a fifth of a second.
class StepSize {
 public:
  using Clock = std::chrono::steady_clock;
  // Written out behind the copy, a step is on its way to the disk when a
  // cancel comes, and dropping the file waits for it: such steps stay small.
  explicit StepSize(const WriteBehind& writeBehind)
      : maxStep_(writeBehind.enabled() ? std::size_t{8} << 20 : std::size_t{64} << 20) {}
  std::size_t Begin() {
    begun_ = Clock::now();
    return size_;
  }
  void End() {
    const auto took = Clock::now() - begun_;
    if (took < std::chrono::milliseconds(15) && size_ < maxStep_) size_ *= 2;
    if (took > std::chrono::milliseconds(50) && size_ > kMinStep) size_ /= 2;
  }

 private:
  static constexpr std::size_t kMinStep = std::size_t{256} << 10;
  std::size_t maxStep_;
  // Small enough that the first step on a slow disk is still short.
  std::size_t size_ = std::size_t{1} << 20;
  Clock::time_point begun_;
};

// Copies from both files' current positions on through one fixed buffer,
// so memory use does not depend on the file's size. A file that had a size
// when it was opened is copied up to that size, so one that keeps growing
// meanwhile cannot fill the disk; files that claim no size (under /proc) are
// read to their end.
DWORD BufferedCopy(int in, int out, off_t size, ProgressReport& report, WriteBehind& writeBehind) {
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
  if (!buffer) return ERROR_NOT_ENOUGH_MEMORY;
  off_t written = lseek(in, 0, SEEK_CUR);
  off_t left = size > 0 ? size - written : -1;
  StepSize step(writeBehind);
  for (;;) {
    std::size_t stepLeft = step.Begin();
    std::uint64_t moved = 0;
    while (stepLeft > 0 && left != 0) {
      const std::size_t want = std::min<std::size_t>(
          left > 0 && left < static_cast<off_t>(kBufferSize) ? static_cast<std::size_t>(left) : kBufferSize, stepLeft);
      const ssize_t got = read(in, buffer.get(), want);
      if (got < 0) {
        if (errno == EINTR) continue;
        return LastError(Side::kSource);
      }
      if (got == 0) {
        left = 0;
        break;
      }
      if (const DWORD error = WriteAll(out, buffer.get(), static_cast<std::size_t>(got))) return error;
      if (left > 0) left -= got;
      written += got;
      moved += static_cast<std::uint64_t>(got);
      stepLeft -= std::min(stepLeft, static_cast<std::size_t>(got));
    }
    writeBehind.Advance(out, written);
    step.End();
    if (const DWORD error = report.Moved(moved)) return error;
    if (left == 0) return ERROR_SUCCESS;
  }
}

// Lets the kernel copy as much as it will. Sets finished when the whole file
// went that way; otherwise the rest, from the current positions, is left to
// the buffer, which also reports a real failure precisely (which side, which
// error) by meeting it again. Fails only when the caller cancels.
DWORD KernelCopy([[maybe_unused]] int in, [[maybe_unused]] int out, [[maybe_unused]] off_t size,
                 [[maybe_unused]] ProgressReport& report, [[maybe_unused]] WriteBehind& writeBehind, bool& finished) {
  finished = false;
#ifdef __linux__
  off_t copiedSoFar = 0;
  StepSize step(writeBehind);
  for (;;) {
    const ssize_t copied = copy_file_range(in, nullptr, out, nullptr, step.Begin(), 0);
    if (copied > 0) {
      copiedSoFar += copied;
      writeBehind.Advance(out, copiedSoFar);
      step.End();
      if (const DWORD error = report.Moved(static_cast<std::uint64_t>(copied))) return error;
      // The file as it was when opened is copied; asking once more only to
      // hear "end of file" would cost every small file a call.
      if (copiedSoFar >= size) {
        finished = true;
        return ERROR_SUCCESS;
      }
      continue;
    }
    // Files under /proc and /sys claim to be empty and copy nothing this
    // way, though reading them gives text.
    if (copied == 0) {
      finished = copiedSoFar > 0;
      return ERROR_SUCCESS;
    }
    if (errno != EINTR) return ERROR_SUCCESS;
  }
#else
  return ERROR_SUCCESS;
#endif
}

}  // namespace

DWORD CopyContents(int in, int out, const struct stat& source, ProgressReport& report, WriteBehind& writeBehind) {
#ifdef FICLONE
  // A reflink shares the blocks until either file changes: instant, and no
  // extra space. A file system without them answers EOPNOTSUPP only once
  // both files are on it, so the source's device remembers the answer.
  thread_local dev_t withoutReflinks = 0;
  thread_local bool knowsOne = false;
  if (!knowsOne || withoutReflinks != source.st_dev) {
    if (ioctl(out, FICLONE, in) == 0) return report.Moved(static_cast<std::uint64_t>(source.st_size));
    if (errno == EOPNOTSUPP) {
      withoutReflinks = source.st_dev;
      knowsOne = true;
    }
  }
#endif
  bool finished = false;
  if (const DWORD error = KernelCopy(in, out, source.st_size, report, writeBehind, finished)) return error;
  if (finished) return ERROR_SUCCESS;
  return BufferedCopy(in, out, source.st_size, report, writeBehind);
}

}  // namespace posix_copy
