// What the program needs of the operating system, as one contract that each
// system's back end implements once (SystemServices) and hands to the
// framework at start, beside its window system and the resources. A test
// hands in its own the same way. Failures are return values; nothing here
// throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/code_page.h"
#include "framework/cstring.h"
#include "framework/path.h"
#include "framework/win_defs.h"

// Told how far a copy has come. Called on the thread that copies, often
// enough (at least every tenth of a second while bytes move) that a false
// answer stops the copy promptly.
class CopyProgress {
 public:
  virtual ~CopyProgress() = default;
  // bytesDone of bytesTotal have been written. False cancels the copy.
  virtual bool OnProgress(std::uint64_t bytesDone, std::uint64_t bytesTotal) = 0;
};

class SystemServices {
 public:
  virtual ~SystemServices() = default;

  // Copies source to destination: afterwards the destination is either as
  // it was or the source's bytes whole, never anything between, and the
  // source is only read. Without failIfExists an existing file is
  // replaced. The result is ERROR_SUCCESS or one of these, the same on
  // every system (a failure leaves the destination as it was, and no
  // temporary file behind):
  //  - ERROR_FILE_EXISTS: with failIfExists, anything under the
  //    destination's name, also an entry that appears while the copy runs;
  //  - ERROR_SHARING_VIOLATION: replacing, the destination is the source
  //    itself under another name (a link, another spelling);
  //  - ERROR_DIRECTORY: a folder at the destination's name, which is never
  //    replaced, in either mode;
  //  - ERROR_ACCESS_DENIED: replacing a file made read-only (also one made
  //    so while the copy ran); or a source that is no regular file;
  //  - ERROR_INVALID_NAME: a NUL in either path, or a destination name the
  //    system would read as another file (on Windows: a device, a stream, a
  //    dropped trailing dot);
  //  - ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND: no source file; no
  //    folder on the way to either;
  //  - ERROR_REQUEST_ABORTED: cancelled through progress;
  //  - ERROR_DISK_FULL: no room for the new file.
  // The copy carries the source's modification time and permissions (on
  // Windows its attributes and every named data stream).
  virtual DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists,
                         CopyProgress* progress) = 0;

  // Whether the path names an existing plain file (links followed): not a
  // folder, a device or a pipe.
  virtual bool IsRegularFile(const CString& path) const = 0;

  // Full path of the running program's file.
  virtual CString GetModuleFileName() const = 0;

  // Size of a path buffer, terminating NUL included: the longest usable
  // path is one unit shorter. The longest path the system takes: PATH_MAX
  // bytes on POSIX, 32,767 UTF-16 units (and the NUL) on Windows, far past
  // MAX_PATH.
  virtual int MaxPathBuffer() const = 0;
  // Length of a path in the units the platform's path buffers count: bytes
  // on POSIX, UTF-16 units on Windows, whose wide API counts its limits
  // that way.
  virtual int PathBufferUnits(const CString& path) const = 0;

  // The folder the open-file dialog is first pointed at.
  virtual CString DefaultDataFolder() const = 0;

  // Shows the manual at helpFilePath in the system's viewer, at the section
  // of the help context (HelpFileUrl). False when no viewer could be
  // started.
  virtual bool LaunchHelp(const CString& helpFilePath, UINT command, DWORD data) = 0;

  // Text at the toolkit's edge, between a code page and UTF-8. Bytes that
  // have no counterpart become a replacement character rather than being
  // dropped silently.
  virtual std::string CodePageToUtf8(std::string_view text, const CodePage& codePage) const = 0;
  virtual std::string Utf8ToCodePage(std::string_view utf8, const CodePage& codePage) const = 0;
};

// The system's services in use. A back end installs its own before the
// application runs; nullptr takes them away again.
SystemServices& AfxGetSystem();
void AfxSetSystem(SystemServices* system);

// The ending of the program's manual, which lies beside the program.
inline constexpr const char* kHelpFileExtension = ".html";
