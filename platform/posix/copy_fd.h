// The POSIX copy's file descriptors, and what their errors mean to the
// copy's callers: errno turned into the Win32 codes the CopyFile service
// gives. Part of the POSIX copy, not for other callers.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "framework/win_defs.h"

namespace posix_copy {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  // Closes now and tells whether the file system took everything: some only
  // report a failed write when the file is closed. EINTR is no failure: on
  // Linux the descriptor is gone and the data handed over by then.
  int Close() {
    const int result = close(std::exchange(fd_, -1));
    return result == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

enum class Side { kSource, kDestination };

// The error code for errno value `error`, met on the source's side or the
// destination's.
DWORD ErrorFromErrno(int error, Side side);
inline DWORD LastError(Side side) { return ErrorFromErrno(errno, side); }

inline bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// open(), tried again when a signal cuts it short.
int OpenRetrying(const std::string& path, int flags);

// A path's folder and the name in it: "a/b" -> "a", "b"; "b" -> ".", "b";
// "/b" -> "/", "b".
struct SplitName {
  std::string folder;
  std::string name;
};
SplitName SplitPath(const std::string& path);

}  // namespace posix_copy
