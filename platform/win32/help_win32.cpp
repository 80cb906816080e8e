// Help on Windows. The Windows Help engine is gone from current Windows, so
// the manual is an HTML page beside the program, shown in the user's browser
// at the section of the help context.
#include <cstdio>
#include <optional>
#include <string>

#include "framework/services.h"
#include "platform/win32/api/help_api.h"
#include "platform/win32/api/text_api.h"
#include "platform/win32/help_url.h"
#include "platform/win32/wide_text.h"

const char* HelpFileExtension() { return ".html"; }

namespace {

// "file:" and the path, UTF-8 percent-encoded: a drive path becomes
// file:///C:/..., a network path file://server/..., a Unix path file:///...
std::wstring FileUrl(std::string utf8) {
  std::wstring url = L"file:";
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (utf8.size() >= 2 && separator(utf8[0]) && separator(utf8[1])) {
    url += L"//";
    utf8.erase(0, 2);
  } else if (!utf8.empty() && utf8[0] == '/') {
    url += L"//";
  } else {
    url += L"///";
  }
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const bool driveColon = c == ':' && i == 1;
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/' || driveColon;
    if (c == '\\') {
      url += L'/';
    } else if (plain) {
      url += static_cast<wchar_t>(c);
    } else {
      wchar_t escaped[4];
      std::swprintf(escaped, 4, L"%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

std::wstring Fragment(UINT command, DWORD data) {
  if (command != HELP_CONTEXT || data == 0) return L"";
  wchar_t fragment[32];
  std::swprintf(fragment, 32, L"#ctx-%lx", static_cast<unsigned long>(data));
  return fragment;
}

}  // namespace

std::wstring HelpFileUrl(const std::wstring& path, UINT command, DWORD data) {
  return FileUrl(WideToMultiByteLossy(65001, path)) + Fragment(command, data);
}

std::wstring HostHelpFileUrl(const std::string& hostPath, UINT command, DWORD data) {
  return FileUrl(hostPath) + Fragment(command, data);
}

bool LaunchHelp(const CString& helpFilePath, UINT command, DWORD data) {
  const std::optional<std::wstring> path = ToWide(helpFilePath.bytes());
  if (!path || !IsReadableFile(*path)) return false;
  // Under Wine the page also has a path on the host system, where the
  // desktop's own browser can show it at its section.
  const std::optional<std::string> hostPath = HostFilePath(*path);
  const std::wstring hostUrl = hostPath ? HostHelpFileUrl(*hostPath, command, data) : std::wstring();
  return OpenInBrowser(HelpFileUrl(*path, command, data), *path, hostUrl);
}
