#include "platform/posix/copy_sweep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>

#include "platform/posix/copy_errors.h"
#include "platform/posix/file_descriptor.h"
#include "rules/copy_rules.h"
#include "rules/once_in_a_while.h"

namespace posix_copy {
namespace {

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
    posix::FileDescriptor file(fd);
    struct stat opened {}, still {};
    if (fstat(fd, &opened) != 0 || !posix::IsSameFile(opened, seen)) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) continue;  // a running copy holds it
    if (fstatat(folder, entry->d_name, &still, AT_SYMLINK_NOFOLLOW) == 0 && posix::IsSameFile(still, opened)) {
      unlinkat(folder, entry->d_name, 0);
    }
  }
  closedir(listing);
}

}  // namespace

// A folder is swept before the first copy into it, and again once a while
// has passed: a run of many files into one folder pays for one look.
void SweepLeftoversNowAndThen(int folder, const std::string& folderPath) {
  static OnceInAWhile<std::string> due(std::chrono::seconds(5));
  if (!due.Due(folderPath)) return;
  SweepLeftovers(folder);
}

}  // namespace posix_copy
