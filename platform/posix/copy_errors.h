// What the POSIX copy's errors mean to its callers: errno turned into the
// Win32 codes the copy service gives. Part of the POSIX copy, not for other
// callers.
#pragma once

#include <cerrno>

#include "framework/win_defs.h"

namespace posix_copy {

enum class Side { kSource, kDestination };

// The error code for errno value `error`, met on the source's side or the
// destination's.
DWORD ErrorFromErrno(int error, Side side);
inline DWORD LastError(Side side) { return ErrorFromErrno(errno, side); }

}  // namespace posix_copy
