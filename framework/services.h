// Operating-system services the program needs, provided by the platform layer.
// Failures are return values; nothing here throws.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/cstring.h"
#include "framework/win_defs.h"

enum class PathStyle { kWindows, kPosix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
#endif

// The byte that joins a folder and a name.
constexpr char PathSeparator(PathStyle style) { return style == PathStyle::kWindows ? '\\' : '/'; }
// The bytes that separate folders: "\" and "/" on Windows, "/" alone on POSIX.
constexpr std::string_view PathSeparators(PathStyle style) { return style == PathStyle::kWindows ? "\\/" : "/"; }

// Told how far a copy has come. Called on the thread that copies, often
// enough (at least every tenth of a second while bytes move) that a false
// answer stops the copy promptly.
class CopyProgress {
 public:
  virtual ~CopyProgress() = default;
  // bytesDone of bytesTotal have been written. False cancels the copy.
  virtual bool OnProgress(std::uint64_t bytesDone, std::uint64_t bytesTotal) = 0;
};

// Copies source to destination: afterwards the destination is either as it
// was or the source's bytes whole, never anything between, and the source is
// only read. Without failIfExists an existing file is replaced. The result is
// ERROR_SUCCESS or one of these, the same on every system (a failure leaves
// the destination as it was, and no temporary file behind):
//  - ERROR_FILE_EXISTS: with failIfExists, anything under the destination's
//    name, also an entry that appears while the copy runs;
//  - ERROR_SHARING_VIOLATION: replacing, the destination is the source itself
//    under another name (a link, another spelling);
//  - ERROR_DIRECTORY: a folder at the destination's name, which is never
//    replaced, in either mode;
//  - ERROR_ACCESS_DENIED: replacing a file made read-only (also one made so
//    while the copy ran); or a source that is no regular file;
//  - ERROR_INVALID_NAME: a NUL in either path, or a destination name the
//    system would read as another file (on Windows: a device, a stream, a
//    dropped trailing dot);
//  - ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND: no source file; no folder
//    on the way to either;
//  - ERROR_REQUEST_ABORTED: cancelled through progress;
//  - ERROR_DISK_FULL: no room for the new file.
// The copy carries the source's modification time and permissions (on
// Windows its attributes and every named data stream).
DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists,
               CopyProgress* progress = nullptr);

// Whether the path names an existing plain file (links followed): not a
// folder, a device or a pipe.
bool IsRegularFile(const CString& path);

// Full path of the running program's file.
CString GetModuleFileName();

// Size of a path buffer, terminating NUL included: the longest usable path is
// one unit shorter. The longest path the system takes: PATH_MAX bytes on
// POSIX, 32,767 UTF-16 units (and the NUL) on Windows, far past MAX_PATH.
int MaxPathBuffer();
// Length of a path in the units the platform's path buffers count: bytes on
// POSIX, UTF-16 units on Windows, whose wide API counts paths that way.
int PathBufferUnits(const CString& path);

// The folder the open-file dialog is first pointed at.
CString DefaultDataFolder();

// Asks the platform's help viewer for the help file at the given context.
// False when no viewer could be started.
bool LaunchHelp(const CString& helpFilePath, UINT command, DWORD data);

// The ending of the program's help file, which lies beside the program.
const char* HelpFileExtension();
