// The Windows copy's temporary file, where the new contents wait until they
// are complete; the rename that gives it the destination's name; and the
// sweep of what killed copies left. Part of the Windows copy
// (api/copy_*.cpp), not for other callers.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/api/copy_handle_internal.h"

namespace win32_copy {

// The temporary file: a hidden file beside the destination, held open
// without sharing its deletion from its first byte until it is in place;
// removed again unless it was put in place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::wstring& folderPrefix);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  DWORD Create();

  HANDLE handle() const { return handle_.get(); }
  const std::wstring& path() const { return path_; }
  // Closes the file through the copy's file calls (copy_file_api.h), which
  // can report a write that a network drive held back.
  DWORD Close();
  // The name now belongs to the destination.
  void Release() { path_.clear(); }

 private:
  std::wstring folderPrefix_;
  Handle handle_;
  std::wstring path_;
};

// Renames the open file: nobody can take it away between its last byte and
// its new name, as a close followed by a move by name would allow.
DWORD RenameOpenFile(HANDLE file, const std::wstring& to, bool replace);

// Sweeps the folder (given with its separator) of killed copies' leftovers
// before the first copy into it, and again once a while has passed.
void SweepLeftoversNowAndThen(const std::wstring& folderPrefix);

}  // namespace win32_copy
