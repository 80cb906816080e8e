#include "platform/win32/api/help_api.h"

#include <windows.h>
#include <shellapi.h>

#include <cwctype>
#include <optional>
#include <vector>

#include "platform/win32/api/system_api.h"

namespace {

std::optional<std::wstring> RegistryText(HKEY root, const wchar_t* key, const wchar_t* value) {
  DWORD bytes = 0;
  constexpr DWORD kFlags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  if (RegGetValueW(root, key, value, kFlags, nullptr, nullptr, &bytes) != ERROR_SUCCESS || bytes == 0) {
    return std::nullopt;
  }
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  DWORD type = 0;
  if (RegGetValueW(root, key, value, kFlags, &type, text.data(), &bytes) != ERROR_SUCCESS) return std::nullopt;
  text.resize(wcsnlen(text.c_str(), text.size()));
  if (text.empty()) return std::nullopt;
  if (type != REG_EXPAND_SZ) return text;
  const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
  std::wstring expanded(needed, L'\0');
  if (needed == 0 || ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed) == 0) return std::nullopt;
  expanded.resize(wcsnlen(expanded.c_str(), expanded.size()));
  return expanded;
}

// The programs registered for web pages, the user's own choice first: the
// one for .html files, then the one for web addresses.
std::vector<std::wstring> BrowserProgIds() {
  std::vector<std::wstring> ids;
  const auto add = [&ids](std::optional<std::wstring> id) {
    if (id) ids.push_back(std::move(*id));
  };
  add(RegistryText(HKEY_CURRENT_USER,
                   L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.html\\UserChoice", L"ProgId"));
  add(RegistryText(HKEY_CLASSES_ROOT, L".html", nullptr));
  add(RegistryText(HKEY_CURRENT_USER,
                   L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice", L"ProgId"));
  ids.push_back(L"http");
  return ids;
}

// The registered command with the URL in the place of %1 (or %L), or after
// it when the command has no place for it. The URL holds no spaces or
// quotes (they are percent-encoded), so it needs no quoting of its own.
std::wstring CommandLineFor(std::wstring command, const std::wstring& url) {
  bool placed = false;
  for (std::size_t pos = command.find(L'%'); pos != std::wstring::npos && pos + 1 < command.size();
       pos = command.find(L'%', pos)) {
    const wchar_t what = command[pos + 1];
    if (what == L'1' || what == L'L' || what == L'l') {
      command.replace(pos, 2, url);
      pos += url.size();
      placed = true;
    } else if (what == L'*') {
      command.erase(pos, 2);
    } else {
      pos += 2;
    }
  }
  if (!placed) command += L" " + url;
  return command;
}

bool Start(std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// A function only Wine has (its bridge to the host system), or nullptr.
template <typename Function>
Function WineFunction(const wchar_t* module, const char* name) {
  HMODULE loaded = GetModuleHandleW(module);
  return loaded ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loaded, name))) : nullptr;
}

bool IsWineBrowserBridge(const std::wstring& command) {
  std::wstring lower = command;
  for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
  return lower.find(L"winebrowser") != std::wstring::npos;
}

// Hands url to the host desktop's opener, as Wine's bridge itself would.
bool StartOnHost(const std::wstring& url) {
  using Spawn = LONG(WINAPI*)(char* const argv[], int wait);
  const auto spawn = WineFunction<Spawn>(L"ntdll.dll", "__wine_unix_spawnvp");
  if (spawn == nullptr || url.empty()) return false;
  // A percent-encoded URL is ASCII.
  std::string address(url.begin(), url.end());
  char opener[] = "xdg-open";
  char* const argv[] = {opener, address.data(), nullptr};
  return spawn(argv, 0) == 0;
}

}  // namespace

std::optional<std::string> HostFilePath(const std::wstring& path) {
  using ToHost = char*(CDECL*)(const wchar_t* path);
  const auto toHost = WineFunction<ToHost>(L"kernel32.dll", "wine_get_unix_file_name");
  if (toHost == nullptr) return std::nullopt;
  char* host = toHost(path.c_str());
  if (host == nullptr) return std::nullopt;
  std::string text = host;
  HeapFree(GetProcessHeap(), 0, host);
  return text;
}

bool IsReadableFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool regular = GetFileInformationByHandle(file, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(file);
  return disk && regular;
}

bool OpenInBrowser(const std::wstring& url, const std::wstring& filePath, const std::wstring& hostUrl) {
  // The shell opens a file by its path and drops a #section, so the
  // registered program is started on the URL directly.
  for (const std::wstring& id : BrowserProgIds()) {
    const std::optional<std::wstring> command = RegistryText(HKEY_CLASSES_ROOT, (id + L"\\shell\\open\\command").c_str(), nullptr);
    if (!command) continue;
    if (IsWineBrowserBridge(*command)) {
      if (StartOnHost(hostUrl)) return true;
      // A "#" of the path itself is percent-encoded: the first one starts the section.
      if (Start(CommandLineFor(*command, url.substr(0, url.find(L'#'))))) return true;
      continue;
    }
    if (Start(CommandLineFor(*command, url))) return true;
  }
  using Execute = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
  const auto execute = SystemFunction<Execute>(L"shell32.dll", "ShellExecuteW");
  if (execute == nullptr) return false;
  const auto result = reinterpret_cast<INT_PTR>(execute(nullptr, L"open", filePath.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}
