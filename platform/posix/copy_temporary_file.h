// The POSIX copy's temporary file, where the new contents wait until they
// are complete; the steps that give it the destination's name; and the
// sweep of what killed copies left. Part of the POSIX copy, not for other
// callers.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/posix/copy_fd.h"

namespace posix_copy {

// Called with a named temporary file's name the moment it is made.
std::function<void(const char*)>& TemporaryCreatedHook();
// False: named temporary files only.
bool& UnnamedTempFilesAllowed();
// Whether this process can make unnamed files and name them later.
bool CanLinkUnnamedFiles();
// "/proc/self/fd/N", through which an unnamed file gets a name.
std::string ProcPath(int fd);
// A fresh temporary name.
std::string RandomTempName();

// The new contents before they are complete. Where the file system offers
// it, the file has no name at all (O_TMPFILE): a killed copy leaves nothing,
// and a new name costs one directory operation. Elsewhere it is a hidden
// file beside the destination, locked (flock) for as long as this copy
// holds it, so that the sweep of a later copy can tell it from the leftover
// of a killed one.
class TemporaryFile {
 public:
  explicit TemporaryFile(int folder) : folder_(folder) {}
  ~TemporaryFile() {
    fd_.Reset();
    lock_.Reset();
    if (!name_.empty()) unlinkat(folder_, name_.c_str(), 0);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // An unnamed file is made with mode at once: nobody can open it before it
  // has a name, and then it is complete. A named one is the user's alone
  // until then.
  DWORD Create(mode_t mode) {
#ifdef O_TMPFILE
    if (CanLinkUnnamedFiles()) {
      int fd = -1;
      do fd = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
      while (fd < 0 && errno == EINTR);
      if (fd >= 0) {
        fd_ = FileDescriptor(fd);
        createdWith_ = mode;
        return ERROR_SUCCESS;
      }
      // Not offered by this file system: a named file serves.
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
        return LastError(Side::kDestination);
      }
    }
#endif
    return CreateNamed(fd_, name_);
  }

  int fd() const { return fd_.get(); }
  bool named() const { return !name_.empty(); }
  // The mode asked for when the file was made, 0600 for a named one.
  mode_t createdWith() const { return createdWith_; }
  const std::string& name() const { return name_; }

  // Closes the file, whose write-out errors some file systems only report
  // here, while a second handle keeps the lock (named files only).
  DWORD Close() {
    if (named() && lock_.get() < 0) {
      const int lock = fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0);
      if (lock < 0) return LastError(Side::kDestination);
      lock_ = FileDescriptor(lock);
    }
    return ErrorFromErrno(fd_.Close(), Side::kDestination);
  }

  // Gives the unnamed file the name `to`. EEXIST when it is taken: a link
  // never replaces anything.
  int LinkAs(const char* to) {
    return linkat(AT_FDCWD, ProcPath(fd_.get()).c_str(), folder_, to, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
  }

  // Gives the unnamed file a hidden temporary name, for a rename over the
  // destination. The lock is taken before the name appears, so no sweep ever
  // sees the name unlocked while this copy holds it.
  DWORD LinkAsTemp() {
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

  // The name now belongs to the destination, or is gone.
  void Release() { name_.clear(); }

 private:
  static constexpr int kAttempts = 100;

  DWORD CreateNamed(FileDescriptor& out, std::string& outName) {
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

  int folder_;
  FileDescriptor fd_;
  FileDescriptor lock_;
  std::string name_;
  mode_t createdWith_ = 0600;
};

// Gives a named temporary file, closed already, the name `name` in folder.
DWORD PutNamedInPlace(TemporaryFile& temp, int folder, const std::string& name, bool failIfExists);
// Gives an unnamed temporary file the name `name` in folder.
DWORD PutUnnamedInPlace(TemporaryFile& temp, int folder, const std::string& name, bool failIfExists);

// Sweeps the folder of killed copies' leftovers before the first copy into
// it, and again once a while has passed.
void SweepLeftoversNowAndThen(int folder, const std::string& folderPath);

}  // namespace posix_copy
