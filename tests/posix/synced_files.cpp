/*
 * Records, in call order and under one mutex, the device and inode behind each descriptor passed
 * to fsync, then forwards to the real fsync.
 */
#include "tests/posix/synced_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace copy_test {
namespace {

std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

std::vector<SyncedFile>& Recorded() {
  static std::vector<SyncedFile> files;
  return files;
}

}  // namespace

std::vector<SyncedFile> SyncedFiles() {
  const std::lock_guard<std::mutex> lock(Lock());
  return Recorded();
}

}  // namespace copy_test

extern "C" int __real_fsync(int fd);

extern "C" int __wrap_fsync(int fd) {
  struct stat status {};
  // Descriptors that fstat rejects go unrecorded, yet still reach the real fsync.
  if (fstat(fd, &status) == 0) {
    const std::lock_guard<std::mutex> lock(copy_test::Lock());
    copy_test::Recorded().push_back({status.st_dev, status.st_ino});
  }
  return __real_fsync(fd);
}
