// What the Windows copy moves besides the folder entry: the contents,
// through one buffer and reported as they go; the named data streams, the
// extended attributes and the attributes; and the file calls of
// copy_file_api.h that tests stand in for. Part of the Windows copy
// (api/copy_*.cpp), not for other callers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/win32/api/copy_file_api.h"
#include "platform/win32/api/copy_temporary_file_internal.h"

namespace win32_copy {

// The file calls every copy makes now: a test's, or the system's own.
FileCalls& Calls();

// Moves the contents of `in` into `out`, from their current positions.
DWORD CopyContents(HANDLE in, HANDLE out, std::uint64_t total, const ProgressFunction& progress);

// The named data streams go with the contents, into the temporary file, so
// that the copy appears with all of them or not at all. The mark of the web
// (Zone.Identifier) is one: what makes Windows warn before it opens or runs
// a downloaded file. A copy without it would pass for a file made here.
DWORD CarryOverStreams(const std::wstring& source, const TemporaryFile& temp);

// The last-write time and the attributes, as the platform's copy carries
// them; the creation time is the copy's own.
DWORD CarryOverAttributes(HANDLE out, const BY_HANDLE_FILE_INFORMATION& source);

}  // namespace win32_copy
