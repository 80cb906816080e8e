#include "platform/posix/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace posix {
namespace {

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// An unnamed file is named through /proc; without /proc mounted (a bare
// chroot) it could be written but never named.
bool CanNameUnnamedFiles() {
  static const bool procMounted = access("/proc/self/fd", X_OK) == 0;
  return procMounted;
}

}  // namespace

bool& UnnamedFilesAllowed() {
  static bool allowed = true;
  return allowed;
}

FileDescriptor OpenUnnamed(int folder, mode_t mode, bool readable) {
#ifdef O_TMPFILE
  if (UnnamedFilesAllowed() && CanNameUnnamedFiles()) {
    int fd = -1;
    do fd = openat(folder, ".", O_TMPFILE | (readable ? O_RDWR : O_WRONLY) | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return FileDescriptor(fd);
  }
#endif
  errno = EOPNOTSUPP;
  return FileDescriptor();
}

bool UnnamedFilesUnavailable(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

int NameUnnamed(int fd, int folder, const char* name) {
  return linkat(AT_FDCWD, ProcPath(fd).c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

}  // namespace posix
