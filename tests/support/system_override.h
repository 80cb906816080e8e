// The system's services as a test changes one of them: every call passes to
// the services installed when the object was made, and the object takes
// their place until it goes. A test overrides what it must (a copy it holds
// midway) and keeps the rest of the real system.
#pragma once

#include "framework/services.h"

class SystemOverride : public SystemServices {
 public:
  SystemOverride() : system_(AfxGetSystem()) { AfxSetSystem(this); }
  ~SystemOverride() override { AfxSetSystem(&system_); }
  SystemOverride(const SystemOverride&) = delete;
  SystemOverride& operator=(const SystemOverride&) = delete;

  DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists,
                 CopyProgress* progress) override {
    return system_.CopyFile(source, destination, failIfExists, progress);
  }
  bool IsRegularFile(const CString& path) const override { return system_.IsRegularFile(path); }
  CString GetModuleFileName() const override { return system_.GetModuleFileName(); }
  int MaxPathBuffer() const override { return system_.MaxPathBuffer(); }
  int PathBufferUnits(const CString& path) const override { return system_.PathBufferUnits(path); }
  CString DefaultDataFolder() const override { return system_.DefaultDataFolder(); }
  bool LaunchHelp(const CString& helpFilePath, UINT command, DWORD data) override {
    return system_.LaunchHelp(helpFilePath, command, data);
  }
  std::string CodePageToUtf8(std::string_view text, const CodePage& codePage) const override {
    return system_.CodePageToUtf8(text, codePage);
  }
  std::string Utf8ToCodePage(std::string_view utf8, const CodePage& codePage) const override {
    return system_.Utf8ToCodePage(utf8, codePage);
  }

 protected:
  SystemServices& system_;  // the services this one stands in front of
};
