#include "platform/win32/api/system_api.h"

#include <windows.h>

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
    if (path.size() >= 32768) return std::wstring();
    path.resize(path.size() * 2);
  }
}
