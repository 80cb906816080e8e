#include "platform/posix/copy_places.h"
#include "platform/posix/split_path.h"
#include "platform/posix/file_descriptor.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace posix_copy {
namespace {

#ifdef O_PATH
constexpr int kFolderOpenFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A missing source file and a missing folder on its way are told apart, as
// the platform copy does.
DWORD MissingSourceError(const std::string& path) {
  struct stat folder {};
  return stat(posix::SplitPath(path).folder.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                                       : ERROR_PATH_NOT_FOUND;
}

bool HasDefaultAcl(const std::string& folder) {
  return getxattr(folder.c_str(), "system.posix_acl_default", nullptr, 0) >= 0 || errno != ENODATA;
}

// The process's umask, read without changing it; all bits when unknown.
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    mode_t value = 0777;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
      char line[256];
      while (std::fgets(line, sizeof line, status)) {
        unsigned octal = 0;
        if (std::sscanf(line, "Umask: %o", &octal) == 1) {
          value = static_cast<mode_t>(octal & 0777);
          break;
        }
      }
      std::fclose(status);
    }
    return value;
  }();
  return mask;
}

// The folder of the last copy on this thread, held open: a run copies its
// whole list into one folder, and a look at the path is cheaper than opening
// and closing it again. The look also tells when the path has come to name
// another folder, which is then opened afresh.
struct OpenFolder {
  std::string path;
  posix::FileDescriptor fd;
  struct stat status {};
  bool defaultAcl = true;
};

// Whether the user may write the file, by its permission bits alone: root
// may write anything, but a file whose owner took the write bit away was
// made read-only on purpose and stays as it is.
bool IsWritable(int folder, const std::string& name, const struct stat& status) {
  const uid_t user = geteuid();
  if (user == 0 || user == status.st_uid) return (status.st_mode & S_IWUSR) != 0;
  return faccessat(folder, name.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

DWORD OpenSource(const std::string& path, OpenedSource& source) {
  // Opening a device or a FIFO can itself do something (wait for a writer,
  // rewind a tape), so anything but a regular file is turned away unopened.
  struct stat first {};
  if (stat(path.c_str(), &first) != 0) return errno == ENOENT ? MissingSourceError(path) : LastError(Side::kSource);
  if (!S_ISREG(first.st_mode)) return ERROR_ACCESS_DENIED;

  // O_NONBLOCK: should the path have become a FIFO since the look above, the
  // open still returns at once and the check below turns it away.
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
#ifdef O_NOATIME
  // Copying is not reading in the user's sense; only the owner may ask this.
  int fd = posix::OpenRetrying(path, flags | O_NOATIME);
  if (fd < 0 && errno == EPERM) fd = posix::OpenRetrying(path, flags);
#else
  const int fd = posix::OpenRetrying(path, flags);
#endif
  if (fd < 0) return LastError(Side::kSource);
  source.fd = posix::FileDescriptor(fd);
  if (fstat(fd, &source.status) != 0) return LastError(Side::kSource);
  if (!S_ISREG(source.status.st_mode)) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

DWORD OpenDestinationFolder(const std::string& path, DestinationPlace& place) {
  thread_local OpenFolder last;
  posix::SplitName split = posix::SplitPath(path);
  // "folder/" names the folder itself, which the checks then turn away.
  place.name = split.name.empty() ? "." : std::move(split.name);
  if (last.fd.get() >= 0 && last.path == split.folder) {
    struct stat now {};
    if (stat(split.folder.c_str(), &now) != 0) return LastError(Side::kDestination);
    if (posix::IsSameFile(now, last.status)) {
      place.folder = last.fd.get();
      place.defaultAcl = last.defaultAcl;
      return ERROR_SUCCESS;
    }
  }
  last.fd.Reset();
  const int fd = open(split.folder.c_str(), kFolderOpenFlags);
  if (fd < 0) return LastError(Side::kDestination);
  last.fd = posix::FileDescriptor(fd);
  last.path = std::move(split.folder);
  if (fstat(fd, &last.status) != 0) {
    last.fd.Reset();
    return LastError(Side::kDestination);
  }
  last.defaultAcl = HasDefaultAcl(last.path);
  place.folder = fd;
  place.defaultAcl = last.defaultAcl;
  return ERROR_SUCCESS;
}

FactsOrError LookAtDestination(const DestinationPlace& place, const struct stat* source) {
  FactsOrError look;
  struct stat existing {};
  if (fstatat(place.folder, place.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) look.error = LastError(Side::kDestination);
    return look;
  }
  look.facts.exists = true;
  look.facts.folder = S_ISDIR(existing.st_mode);
  struct stat target {};
  look.facts.isSource = source != nullptr && fstatat(place.folder, place.name.c_str(), &target, 0) == 0 &&
                        posix::IsSameFile(target, *source);
  look.facts.readOnly = S_ISREG(existing.st_mode) && !IsWritable(place.folder, place.name, existing);
  return look;
}

DWORD CheckDestination(const DestinationPlace& place, const struct stat& source, bool failIfExists) {
  const FactsOrError look = LookAtDestination(place, failIfExists ? nullptr : &source);
  return look.error != ERROR_SUCCESS ? look.error : copy_rules::DestinationVerdict(look.facts, failIfExists);
}

// Permission bits and modification time, as the platform copy carries them.
// Set-user-id and the like are left behind: a copy must not hand out rights.
// The mode is set only when the file did not get it when it was made: the
// umask, or a default ACL of the folder, may have taken bits away.
DWORD CarryOverAttributes(int out, mode_t createdWith, const DestinationPlace& place, const struct stat& source) {
  const mode_t mode = source.st_mode & 0777;
  const bool madeExact = !place.defaultAcl && createdWith == mode && (mode & ~ProcessUmask()) == mode;
  if (!madeExact && fchmod(out, mode) != 0) return LastError(Side::kDestination);
  const timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
  if (futimens(out, times) != 0) return LastError(Side::kDestination);
  return ERROR_SUCCESS;
}

}  // namespace posix_copy
