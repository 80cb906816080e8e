// The system's services on Linux and other POSIX systems: the copy, the
// kinds of files, path limits, the user's folders, help through the
// desktop's viewer and text through iconv.
#pragma once

#include "framework/services.h"

class PosixSystem : public SystemServices {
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
