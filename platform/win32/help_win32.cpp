// The Windows Help engine is gone from current Windows, so the manual is an
// HTML page, shown in the user's browser.
#include "platform/win32/help_win32.h"

#include <optional>
#include <string>

#include "platform/win32/api/help_api.h"
#include "platform/win32/api/text_api.h"
#include "platform/win32/help_url.h"
#include "platform/win32/wide_text.h"
#include "rules/file_url.h"

namespace {

// A URL is ASCII: every other byte is percent-encoded.
std::wstring Widened(const std::string& url) { return std::wstring(url.begin(), url.end()); }

}  // namespace

std::wstring HelpFileUrl(const std::wstring& path, UINT command, DWORD data) {
  return Widened(file_url::ManualUrl(WideToMultiByteLossy(65001, path), true, command == HELP_CONTEXT ? data : 0));
}

std::wstring HostHelpFileUrl(const std::string& hostPath, UINT command, DWORD data) {
  return Widened(file_url::ManualUrl(hostPath, false, command == HELP_CONTEXT ? data : 0));
}

namespace win32_help {

bool LaunchHelp(const CString& helpFilePath, UINT command, DWORD data) {
  const std::optional<std::wstring> path = ToWide(helpFilePath.bytes());
  if (!path || !IsReadableFile(*path)) return false;
  // Under Wine the page also has a path on the host system, where the
  // desktop's own browser can show it at its section.
  const std::optional<std::string> hostPath = HostFilePath(*path);
  const std::wstring hostUrl = hostPath ? HostHelpFileUrl(*hostPath, command, data) : std::wstring();
  return OpenInBrowser(HelpFileUrl(*path, command, data), *path, hostUrl);
}

}  // namespace win32_help
