// The file copy in the Win32 API's own terms: UTF-16 paths and the API's
// error codes. Plain C++ types only: see the header rule in CMakeLists.txt;
// copy_file_win32.cpp joins it to the framework's CopyFile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win32_copy {

// bytesDone of bytesTotal are written; false cancels the copy.
using ProgressFunction = std::function<bool(std::uint64_t bytesDone, std::uint64_t bytesTotal)>;

// Copies source to destination with the contract of the framework's
// CopyFile: the destination is the source's bytes whole or as it was, never
// anything between. The result is a Win32 error code, 0 on success.
std::uint32_t CopyFileWide(const std::wstring& source, const std::wstring& destination, bool failIfExists,
                           const ProgressFunction& progress);

// Whether name, the last part of a path, can name a file on Windows without
// the system reading it as something else: a device (CON, NUL, COM1, ...),
// a stream of another file (":"), a name that loses its trailing dots or
// spaces, or one that holds a wildcard or a folder separator. 0 when it
// can, else the error the copy gives for it.
std::uint32_t CheckFileName(std::wstring_view name);

// Removes the temporary files that copies killed on their way left in the
// folder (given with its trailing separator): regular files of this
// program's names that nobody holds open, so never the file of a copy that
// is still running, in this process or another. Every copy sweeps its
// destination folder now and then by itself.
void SweepLeftovers(const std::wstring& folderPrefix);

// The calls of the copy that a test stands in for where the system it runs
// on cannot show them: Wine has no named data streams, and a file that fails
// to close is rare. Each gives 0 or a Win32 error code. The base class makes
// the system's own calls.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  // The named data streams of the file at path (the mark of the web,
  // ":Zone.Identifier:$DATA", among them) that the copy must carry, each as
  // ":name:$DATA". None where the file system of the open file `into` (a
  // HANDLE) keeps no streams at all.
  virtual std::uint32_t StreamsToCarry(const std::wstring& path, void* into, std::vector<std::wstring>& names);
  // Writes the stream `stream` of from, whole, into the same stream of to.
  virtual std::uint32_t CopyStream(const std::wstring& from, const std::wstring& to, const std::wstring& stream);
  // Writes the extended attributes of the open file from into the open file
  // to (both HANDLEs). Nothing to do where the file system has none.
  virtual std::uint32_t CopyExtendedAttributes(void* from, void* to);
  // Closes the new file's handle (a HANDLE), which can report a write that
  // a network drive held back.
  virtual std::uint32_t CloseFile(void* handle);
};

// The calls every copy makes from now on; nullptr: the system's own.
void SetFileCalls(FileCalls* calls);

// Called with the destination once the new contents are complete, just
// before they are put in place. Empty: nothing is called. For tests that
// must put something in the copy's way at the last moment.
void SetBeforePublishHook(std::function<void(const std::wstring& destination)> hook);

}  // namespace win32_copy
