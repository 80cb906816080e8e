// The steps of the POSIX copy that give its complete temporary file the
// destination's name: without replacing anything, or over the old file,
// which goes to the trash. Part of the POSIX copy, not for other callers.
#pragma once

#include <string>

#include "platform/posix/copy_errors.h"
#include "platform/posix/copy_temporary_file.h"

namespace posix_copy {

// Gives a named temporary file, closed already, the name `name` in folder.
DWORD PutNamedInPlace(TemporaryFile& temp, int folder, const std::string& name, bool failIfExists);
// Gives an unnamed temporary file the name `name` in folder.
DWORD PutUnnamedInPlace(TemporaryFile& temp, int folder, const std::string& name, bool failIfExists);

}  // namespace posix_copy
