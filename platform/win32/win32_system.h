// The system's services on Windows: the copy through the wide API, the
// kinds of files, path limits, the data folder, help in the user's browser
// and text through the system's code page conversions.
#pragma once

#include "framework/services.h"

class Win32System : public SystemServices {
 public:
  DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists,
                 CopyProgress* progress) override;
  bool IsRegularFile(const CString& path) const override;
  CString GetModuleFileName() const override;
  int MaxPathBuffer() const override;
  int PathBufferUnits(const CString& path) const override;
  CString DefaultDataFolder() const override;
  bool LaunchHelp(const CString& helpFilePath, UINT command, DWORD data) override;
  std::string CodePageToUtf8(std::string_view text, const CodePage& codePage) const override;
  std::string Utf8ToCodePage(std::string_view utf8, const CodePage& codePage) const override;
};
