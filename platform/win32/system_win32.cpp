// Module path, path limits and the data folder on Windows.
#include "framework/services.h"
#include "platform/win32/api/system_api.h"
#include "platform/win32/wide_text.h"

CString GetModuleFileName() {
  // A program in a folder the code page cannot name has no name to show in
  // its captions; the captions stay empty rather than say something else.
  return FromWide(ModuleFileNameWide()).value_or(CString());
}

// Every path the system takes, 32,767 UTF-16 units: the program hands a
// path longer than MAX_PATH to the system in the "\\?\" form, and reads
// the folder chooser's answer without MAX_PATH's limit.
int MaxPathBuffer() { return kLongestPathBuffer; }

int PathBufferUnits(const CString& path) {
  // The wide API counts UTF-16 units, so a Japanese path is not held to a
  // third of the limit as its UTF-8 bytes would be. A path that does not
  // convert cannot be handed to the system at all.
  const std::optional<std::wstring> wide = ToWide(path.bytes());
  return wide ? static_cast<int>(wide->size()) : kLongestPathBuffer;
}

CString DefaultDataFolder() { return CString("c:\\mydata"); }

bool IsRegularFile(const CString& path) {
  // A NUL would end the path early and name some other file.
  if (path.bytes().find('\0') != std::string::npos) return false;
  const std::optional<std::wstring> wide = ToWide(path.bytes());
  return wide && IsRegularFileWide(*wide);
}
