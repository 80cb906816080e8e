// The POSIX copy's temporary file, where the new contents wait until they
// are complete. Part of the POSIX copy, not for other callers.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/posix/copy_errors.h"
#include "platform/posix/file_descriptor.h"

namespace posix_copy {

// Called with a named temporary file's name the moment it is made.
std::function<void(const char*)>& TemporaryCreatedHook();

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
  DWORD Create(mode_t mode);

  int fd() const { return fd_.get(); }
  bool named() const { return !name_.empty(); }
  // The mode asked for when the file was made, 0600 for a named one.
  mode_t createdWith() const { return createdWith_; }
  const std::string& name() const { return name_; }

  // Closes the file, whose write-out errors some file systems only report
  // here, while a second handle keeps the lock (named files only).
  DWORD Close();

  // Gives the unnamed file the name `to`. EEXIST when it is taken: a link
  // never replaces anything.
  int LinkAs(const char* to);

  // Gives the unnamed file a hidden temporary name, for a rename over the
  // destination. The lock is taken before the name appears, so no sweep ever
  // sees the name unlocked while this copy holds it.
  DWORD LinkAsTemp();

  // The name now belongs to the destination, or is gone.
  void Release() { name_.clear(); }

 private:
  static constexpr int kAttempts = 100;

  // Makes a hidden named file beside the destination, locked.
  DWORD CreateNamed(posix::FileDescriptor& out, std::string& outName);

  int folder_;
  posix::FileDescriptor fd_;
  posix::FileDescriptor lock_;
  std::string name_;
  mode_t createdWith_ = 0600;
};

}  // namespace posix_copy
