// A POSIX file descriptor with one owner: closed when the owner goes. The
// copy, its temporary file and the trash all hold theirs in one. Beside it,
// opening one and telling whether two are the same file.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace posix {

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

// open(), tried again when a signal cuts it short.
inline int OpenRetrying(const std::string& path, int flags) {
  int fd = -1;
  do fd = open(path.c_str(), flags);
  while (fd < 0 && errno == EINTR);
  return fd;
}

inline bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace posix
