// Files made without a name (O_TMPFILE) and named once they are complete,
// through /proc: such a file appears whole or not at all, and a process
// killed while it writes one leaves nothing behind. The copy's temporary
// file and the trash's info file are made so where the file system allows.
#pragma once

#include <sys/types.h>

#include "platform/posix/file_descriptor.h"

namespace posix {

// False: no unnamed files, as on a file system without them (for tests).
bool& UnnamedFilesAllowed();

// An unnamed file in the open folder, opened for writing (readable too
// when readable is true), with mode. An invalid descriptor where unnamed
// files cannot be made and named here (the file system has none, /proc is
// not mounted, or they are not allowed), with errno saying why: a named
// file serves then; any other errno is a real failure.
FileDescriptor OpenUnnamed(int folder, mode_t mode, bool readable = false);
// True when errno, after OpenUnnamed failed, only says that a named file
// must serve instead.
bool UnnamedFilesUnavailable(int error);

// Gives the unnamed file `fd` the name `name` in the open folder. It never
// replaces anything: EEXIST when the name is taken. 0, or the errno.
int NameUnnamed(int fd, int folder, const char* name);

}  // namespace posix
