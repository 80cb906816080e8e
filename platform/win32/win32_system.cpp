// The system's services on Windows: each is one call into the file that
// does that job.
#include "platform/win32/win32_system.h"

#include "platform/win32/code_page_win32.h"
#include "platform/win32/copy_file_win32.h"
#include "platform/win32/help_win32.h"
#include "platform/win32/api/system_api.h"
#include "platform/win32/wide_text.h"

CString Win32System::GetModuleFileName() const {
  // A program in a folder the code page cannot name has no name to show in
  // its captions; the captions stay empty rather than say something else.
  return FromWide(ModuleFileNameWide()).value_or(CString());
}

// Every path the system takes, 32,767 UTF-16 units: the program hands a
// path longer than MAX_PATH to the system in the "\\?\" form, and reads
// the folder chooser's answer without MAX_PATH's limit.
int Win32System::MaxPathBuffer() const { return kLongestPathBuffer; }

int Win32System::PathBufferUnits(const CString& path) const {
  // The wide API counts UTF-16 units, so a Japanese path is not held to a
  // third of the limit as its UTF-8 bytes would be. A path that does not
  // convert cannot be handed to the system at all.
  const std::optional<std::wstring> wide = ToWide(path.bytes());
  return wide ? static_cast<int>(wide->size()) : kLongestPathBuffer;
}

CString Win32System::DefaultDataFolder() const { return CString("c:\\mydata"); }

bool Win32System::IsRegularFile(const CString& path) const {
  // A NUL would end the path early and name some other file.
  if (path.bytes().find('\0') != std::string::npos) return false;
  const std::optional<std::wstring> wide = ToWide(path.bytes());
  return wide && IsRegularFileWide(*wide);
}

DWORD Win32System::CopyFile(const CString& source, const CString& destination, bool failIfExists,
                            CopyProgress* progress) {
  return win32_copy::CopyFile(source, destination, failIfExists, progress);
}

bool Win32System::LaunchHelp(const CString& helpFilePath, UINT command, DWORD data) {
  return win32_help::LaunchHelp(helpFilePath, command, data);
}

std::string Win32System::CodePageToUtf8(std::string_view text, const CodePage& codePage) const {
  return win32_text::CodePageToUtf8(text, codePage);
}

std::string Win32System::Utf8ToCodePage(std::string_view utf8, const CodePage& codePage) const {
  return win32_text::Utf8ToCodePage(utf8, codePage);
}
