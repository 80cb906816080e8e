// The POSIX copy's file descriptors, and what their errors mean to the
// copy's callers: errno turned into the Win32 codes the CopyFile service
// gives. Part of the POSIX copy, not for other callers.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "framework/win_defs.h"
#include "platform/posix/file_descriptor.h"

namespace posix_copy {

using posix::FileDescriptor;

enum class Side { kSource, kDestination };

// The error code for errno value `error`, met on the source's side or the
// destination's.
DWORD ErrorFromErrno(int error, Side side);
inline DWORD LastError(Side side) { return ErrorFromErrno(errno, side); }

inline bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// open(), tried again when a signal cuts it short.
int OpenRetrying(const std::string& path, int flags);

// A path's folder and the name in it: "a/b" -> "a", "b"; "b" -> ".", "b";
// "/b" -> "/", "b".
struct SplitName {
  std::string folder;
  std::string name;
};
SplitName SplitPath(const std::string& path);

}  // namespace posix_copy
