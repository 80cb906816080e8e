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

// Copies source to destination. With failIfExists, an existing destination
// (also one that appears while the copy runs) is never touched and the result
// is ERROR_FILE_EXISTS; without it, the destination is replaced. ERROR_SUCCESS,
// or the reason of the failure. A copy cancelled through progress gives
// ERROR_REQUEST_ABORTED and leaves the destination as it was.
DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists,
               CopyProgress* progress = nullptr);

// Full path of the running program's file.
CString GetModuleFileName();

// Size of a path buffer, terminating NUL included: the longest usable path is
// one unit shorter.
int MaxPathBuffer();
// Length of a path in the units the platform's path buffers count: bytes on
// POSIX, UTF-16 units on Windows, whose wide API counts MAX_PATH that way.
int PathBufferUnits(const CString& path);

// The folder the open-file dialog is first pointed at.
CString DefaultDataFolder();

// Asks the platform's help viewer for the help file at the given context.
// False when no viewer could be started.
bool LaunchHelp(const CString& helpFilePath, UINT command, DWORD data);

// The ending of the program's help file, which lies beside the program.
const char* HelpFileExtension();
