#include "platform/posix/copy_temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <time.h>

#include <chrono>
#include <cstdint>

#include "platform/posix/trash.h"
#include "platform/posix/unnamed_file.h"
#include "rules/copy_rules.h"
#include "rules/once_in_a_while.h"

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

// Gives the temporary file the destination's name, never replacing anything
// that is there, also if it appeared a moment ago.
DWORD PublishWithoutReplacing(int folder, const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return ERROR_SUCCESS;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return LastError(Side::kDestination);
#endif
  // A hard link never replaces either; the temporary name then goes.
  if (linkat(folder, from, folder, to, 0) == 0) {
    unlinkat(folder, from, 0);
    return ERROR_SUCCESS;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return LastError(Side::kDestination);
  // A file system with neither: only a look just before the rename is left,
  // which narrows the moment a new destination could be lost to but cannot
  // close it.
  struct stat existing {};
  if (fstatat(folder, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) return ERROR_FILE_EXISTS;
  if (renameat(folder, from, folder, to) != 0) return LastError(Side::kDestination);
  return ERROR_SUCCESS;
}

// Removes the temporary files that copies killed on their way left in a
// folder: this program's names only, regular files of this user with no
// other name, and only those whose lock nobody holds, so never the file of a
// copy that is still running, in this process or another.
void SweepLeftovers(int folder) {
  const int listFd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* listing = fdopendir(listFd);
  if (listing == nullptr) {
    close(listFd);
    return;
  }
  const uid_t user = geteuid();
  while (const dirent* entry = readdir(listing)) {
    if (!copy_rules::IsTempName<char>(entry->d_name)) continue;
    struct stat seen {};
    if (fstatat(folder, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(seen.st_mode) || seen.st_uid != user || seen.st_nlink != 1) continue;
    const int fd = openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    FileDescriptor file(fd);
    struct stat opened {}, still {};
    if (fstat(fd, &opened) != 0 || !IsSameFile(opened, seen)) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) continue;  // a running copy holds it
    if (fstatat(folder, entry->d_name, &still, AT_SYMLINK_NOFOLLOW) == 0 && IsSameFile(still, opened)) {
      unlinkat(folder, entry->d_name, 0);
    }
  }
  closedir(listing);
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
    lock_ = FileDescriptor(lock);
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

DWORD TemporaryFile::CreateNamed(FileDescriptor& out, std::string& outName) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = RandomTempName();
    const int fd = openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno != EEXIST && errno != EINTR) return LastError(Side::kDestination);
      continue;
    }
    FileDescriptor file(fd);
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
        IsSameFile(mine, named)) {
      out = std::move(file);
      outName = std::move(name);
      return ERROR_SUCCESS;
    }
  }
  return ERROR_GEN_FAILURE;
}

// Gives a named temporary file, closed already, the destination's name.
DWORD PutNamedInPlace(TemporaryFile& temp, int folder, const std::string& name, bool failIfExists) {
  if (failIfExists) {
    const DWORD error = PublishWithoutReplacing(folder, temp.name().c_str(), name.c_str());
    if (error == ERROR_SUCCESS) temp.Release();
    return error;
  }
  // The rename swaps the whole file in one step; a symbolic link there is
  // replaced itself, never written through. The old file goes to the trash.
  if (const int error = posix_trash::RenameOverKeepingOld(folder, temp.name().c_str(), name.c_str())) {
    return ErrorFromErrno(error, Side::kDestination);
  }
  temp.Release();
  return ERROR_SUCCESS;
}

// Gives an unnamed temporary file the destination's name: a new name is one
// link, which never replaces; a replacement is a link to a hidden name and a
// rename over the old file.
DWORD PutUnnamedInPlace(TemporaryFile& temp, int folder, const std::string& name, bool failIfExists) {
  if (failIfExists) {
    const int error = temp.LinkAs(name.c_str());
    if (error != 0) return ErrorFromErrno(error, Side::kDestination);
    if (const DWORD closeError = temp.Close()) {
      unlinkat(folder, name.c_str(), 0);
      return closeError;
    }
    return ERROR_SUCCESS;
  }
  if (const DWORD error = temp.LinkAsTemp()) return error;
  if (const DWORD error = temp.Close()) return error;
  // The old file goes to the trash.
  if (const int error = posix_trash::RenameOverKeepingOld(folder, temp.name().c_str(), name.c_str())) {
    return ErrorFromErrno(error, Side::kDestination);
  }
  temp.Release();
  return ERROR_SUCCESS;
}

// A folder is swept before the first copy into it, and again once a while
// has passed: a run of many files into one folder pays for one look.
void SweepLeftoversNowAndThen(int folder, const std::string& folderPath) {
  static OnceInAWhile<std::string> due(std::chrono::seconds(5));
  if (!due.Due(folderPath)) return;
  SweepLeftovers(folder);
}

}  // namespace posix_copy
