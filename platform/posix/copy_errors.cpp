/*
 * Turns an errno value into the Win32 code the copy reports, one case per value. Zero gives
 * success, unlisted values give ERROR_GEN_FAILURE, and for ENOENT and EIO the side picks the code.
 */
#include "platform/posix/copy_errors.h"

#include <fcntl.h>

namespace posix_copy {

DWORD ErrorFromErrno(int error, Side side) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      // On the source, ENOENT reports a missing file; on the destination, a missing path.
      return side == Side::kSource ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case ENXIO:
    case ENODEV:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EISDIR:
      return ERROR_DIRECTORY;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ELOOP:
      return ERROR_CANT_RESOLVE_FILENAME;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EIO:
      // An I/O error is a read fault on the source and a write fault on the destination.
      return side == Side::kSource ? ERROR_READ_FAULT : ERROR_WRITE_FAULT;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace posix_copy
