#include "platform/win32/api/system_api.h"

#include <windows.h>

#include <cwchar>

static_assert(kWidePathBuffer == MAX_PATH);

std::wstring ModuleFileNameWide() {
  // The program may lie on a long path (\\?\ prefixed), so the buffer grows
  // until the whole path fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::wstring();
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    if (path.size() >= static_cast<std::size_t>(kLongestPathBuffer)) return std::wstring();
    path.resize(path.size() * 2);
  }
}

std::wstring LongPathForm(const std::wstring& path, std::size_t room) {
  const bool prefixed = path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0;
  if (path.size() + room < MAX_PATH || prefixed) return path;
  const std::wstring full = FullPathOf(path.empty() ? std::wstring(L".\\") : path);
  if (full.empty()) return path;
  // A device name ("C:\a\NUL") reads as the device's own path.
  if (full.rfind(L"\\\\.\\", 0) == 0 || full.rfind(L"\\\\?\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring PlainPathForm(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\", 0) != 0) return path;
  std::wstring plain;
  if (path.compare(4, 4, L"UNC\\") == 0) {
    plain = L"\\\\" + path.substr(8);
  } else if (path.size() >= 7 && path[5] == L':' && path[6] == L'\\') {
    plain = path.substr(4);
  } else {
    return path;  // a volume by its id, a device: no plain form
  }
  // The plain form goes through the system's reading of paths, which drops
  // trailing dots and spaces, reads "..", and turns device names into
  // devices; the "\\?\" form is taken as it stands. Only where that reading
  // changes nothing do both name the same file.
  return FullPathOf(plain) == plain ? plain : path;
}

bool IsRegularFileWide(const std::wstring& pathAsGiven) {
  const std::wstring path = LongPathForm(pathAsGiven);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return false;
  // Device names answer to GetFileAttributes like files; the handle tells.
  const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool isDisk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return isDisk;
}

void LimitLibrarySearchToSystemFolder() { SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32); }

void* SystemLibrary(const wchar_t* library) {
  // Only from the system folder: a library of the same name beside the
  // program, or in the current folder, is never loaded in its place.
  HMODULE module = GetModuleHandleW(library);
  if (module == nullptr) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module;
}

void* SystemLibraryFunction(const wchar_t* library, const char* name) {
  const auto module = static_cast<HMODULE>(SystemLibrary(library));
  return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

std::vector<std::wstring> CommandLineWords() {
  const wchar_t* line = GetCommandLineW();
  // The program's own name ends at its closing quote or at the first blank;
  // with nothing after it, splitting the line (and the library that does
  // it) is not needed.
  const wchar_t* rest = line;
  if (*rest == L'"') {
    for (++rest; *rest != L'\0' && *rest != L'"'; ++rest) {
    }
    if (*rest == L'"') ++rest;
  }
  for (; *rest != L'\0' && *rest != L' ' && *rest != L'\t'; ++rest) {
  }
  while (*rest == L' ' || *rest == L'\t') ++rest;
  if (*rest == L'\0') return {};

  using Split = LPWSTR*(WINAPI*)(LPCWSTR, int*);
  const auto split = SystemFunction<Split>(L"shell32.dll", "CommandLineToArgvW");
  if (split == nullptr) return {};
  int count = 0;
  LPWSTR* words = split(line, &count);
  if (words == nullptr) return {};
  std::vector<std::wstring> result(words + (count > 0 ? 1 : 0), words + count);
  LocalFree(words);
  return result;
}

std::wstring FullPathOf(const std::wstring& name) {
  if (name.empty()) return std::wstring();
  const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return std::wstring();
  std::wstring path(needed, L'\0');
  const DWORD written = GetFullPathNameW(name.c_str(), needed, path.data(), nullptr);
  if (written == 0 || written >= needed) return std::wstring();
  path.resize(written);
  return path;
}

namespace {

std::string Ascii(const wchar_t* text) {
  std::string out;
  for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

}  // namespace

std::vector<std::string> UserInterfaceLanguages() {
  return UserInterfaceLanguages([](unsigned long* count, wchar_t* buffer, unsigned long* length) {
    return GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, count, buffer, length) != FALSE;
  });
}

std::vector<std::string> UserInterfaceLanguages(const PreferredLanguagesCall& preferred) {
  std::vector<std::string> tags;
  ULONG count = 0;
  ULONG length = 0;
  if (preferred(&count, nullptr, &length) && length > 0) {
    // A list of tags, each ended by a NUL, the list by one more.
    std::wstring list(length, L'\0');
    if (preferred(&count, list.data(), &length)) {
      for (const wchar_t* tag = list.c_str(); *tag; tag += std::wcslen(tag) + 1) tags.push_back(Ascii(tag));
    }
  }
  if (tags.empty()) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0) {
      tags.push_back(Ascii(name));
    }
  }
  return tags;
}
