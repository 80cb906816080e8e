#include "platform/posix/copy_put_in_place.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include "platform/posix/trash.h"

namespace posix_copy {
namespace {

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

}  // namespace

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

}  // namespace posix_copy
