#include "platform/posix/copy_temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <time.h>

#include <cstdint>

#include "platform/posix/unnamed_file.h"
#include "rules/copy_rules.h"
#include "platform/posix/file_descriptor.h"

namespace posix_copy {
namespace {

// Seeded once from the kernel, then stepped per name: the names only need to
// be hard to guess and to differ, and the exclusive create settles a clash.
std::uint64_t NextRandom() {
  thread_local std::uint64_t state = [] {
    std::uint64_t seed = 0;
    if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      seed = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(getpid()) << 32);
    }
    return seed;
  }();
  return copy_rules::NextRandom(state);
}

std::string RandomTempName() { return copy_rules::TempName<char>(NextRandom()); }

}  // namespace

std::function<void(const char*)>& TemporaryCreatedHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

DWORD TemporaryFile::Create(mode_t mode) {
  fd_ = posix::OpenUnnamed(folder_, mode);
  if (fd_.get() >= 0) {
    createdWith_ = mode;
    return ERROR_SUCCESS;
  }
  // Not offered here: a named file serves.
  if (!posix::UnnamedFilesUnavailable(errno)) return LastError(Side::kDestination);
  return CreateNamed(fd_, name_);
}

DWORD TemporaryFile::Close() {
  if (named() && lock_.get() < 0) {
    const int lock = fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0);
    if (lock < 0) return LastError(Side::kDestination);
    lock_ = posix::FileDescriptor(lock);
  }
  return ErrorFromErrno(fd_.Close(), Side::kDestination);
}

int TemporaryFile::LinkAs(const char* to) { return posix::NameUnnamed(fd_.get(), folder_, to); }

DWORD TemporaryFile::LinkAsTemp() {
  if (flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) return LastError(Side::kDestination);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = RandomTempName();
    const int error = LinkAs(name.c_str());
    if (error == 0) {
      name_ = std::move(name);
      return ERROR_SUCCESS;
    }
    if (error != EEXIST && error != EINTR) return ErrorFromErrno(error, Side::kDestination);
  }
  return ERROR_GEN_FAILURE;
}

DWORD TemporaryFile::CreateNamed(posix::FileDescriptor& out, std::string& outName) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = RandomTempName();
    const int fd = openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno != EEXIST && errno != EINTR) return LastError(Side::kDestination);
      continue;
    }
    posix::FileDescriptor file(fd);
    if (const auto& hook = TemporaryCreatedHook()) hook(name.c_str());
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Another copy's sweep took the file for a leftover in the moment
      // before this lock, and removes it: the name is lost, take another.
      if (errno == EWOULDBLOCK) continue;
      // A file system without locks leaves the file unlocked; no sweep
      // can lock it there either, so none removes it.
      out = std::move(file);
      outName = std::move(name);
      return ERROR_SUCCESS;
    }
    // Between the create and the lock another copy's sweep may have taken
    // the file for a leftover and removed it; then it is no longer under
    // its name.
    struct stat mine {}, named {};
    if (fstat(fd, &mine) == 0 && fstatat(folder_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        posix::IsSameFile(mine, named)) {
      out = std::move(file);
      outName = std::move(name);
      return ERROR_SUCCESS;
    }
  }
  return ERROR_GEN_FAILURE;
}

}  // namespace posix_copy
