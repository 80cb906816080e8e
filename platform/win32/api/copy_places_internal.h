// The two ends of the Windows copy: the source, opened only when it is a
// file on a disk, and the destination's folder, held open, with the verdict
// on what is at the destination's name. Paths of any length: each end takes
// the form a long path needs (LongPathForm, api/system_api.h). Part
// of the Windows copy (api/copy_*.cpp), not for other callers.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32/api/copy_handle_internal.h"
#include "rules/copy_rules.h"

namespace win32_copy {

struct OpenedSource {
  Handle handle;
  BY_HANDLE_FILE_INFORMATION info{};
  std::uint64_t size() const { return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow; }
};

DWORD OpenSource(const std::wstring& path, OpenedSource& source);

// The folder the destination lies in, held open without letting anyone
// rename or remove it, so that every later step works in that same folder;
// and the destination's name inside it.
struct DestinationPlace {
  Handle folder;
  std::wstring folderPrefix;  // the folder as given, with its separator
  std::wstring name;
  std::wstring path() const { return folderPrefix + name; }
};

DWORD OpenDestinationFolder(const std::wstring& destination, DestinationPlace& place);

// What is at the destination's name now, the entry itself: a symbolic link
// or junction is not followed. Whether it is the source is asked only when
// source is given.
DWORD LookAtDestination(const std::wstring& path, const OpenedSource* source, copy_rules::DestinationFacts& facts);

// Whether the copy may go on to the destination: 0, or the copy's error.
DWORD CheckDestination(const DestinationPlace& place, const OpenedSource& source, bool failIfExists);

}  // namespace win32_copy
