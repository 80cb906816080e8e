// The file copy on POSIX (SystemServices::CopyFile describes what it
// promises), and its seams for tests that must put something in the copy's
// way at the last moment, or take the road of a file system without
// unnamed temporary files.
#pragma once

#include <functional>

#include "framework/services.h"

namespace posix_copy {

DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists,
               CopyProgress* progress = nullptr);

// Called with the destination path once the new contents are complete and
// synced, just before they are put in place. Empty: nothing is called.
void SetBeforePublishHook(std::function<void(const char* destination)> hook);

// False makes every copy use named files only, as on a file system without
// unnamed ones (O_TMPFILE): its temporary file, and the info file of an old
// file it puts in the trash. True by default.
void AllowUnnamedTemporaryFiles(bool allow);

// Called with the name of a named temporary file the moment it is made in
// the destination folder, before the copy locks it. Empty: nothing is called.
void SetTemporaryCreatedHook(std::function<void(const char* name)> hook);

}  // namespace posix_copy
