#include "platform/win32/api/common_dialogs_api.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include "platform/win32/api/drop_target_api.h"
#include "platform/win32/api/system_api.h"

namespace {

// The open-file dialog's hook: once the dialog is ready, it is centred
// over its owner, as the program's dialogs are.
UINT_PTR CALLBACK OpenFileHook(HWND hook, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
    HWND dialog = GetParent(hook);
    CentreWindow(dialog, GetWindow(dialog, GW_OWNER));
  }
  return 0;
}

}  // namespace

std::optional<std::wstring> AskOpenFileName(WindowHandle owner, const OpenFileSettings& settings) {
  std::wstring filter;
  for (const auto& [description, pattern] : settings.filters) {
    filter += description;
    filter += L'\0';
    filter += pattern;
    filter += L'\0';
  }
  filter += L'\0';
  if (settings.bufferUnits <= 0) return std::nullopt;
  std::wstring buffer(static_cast<std::size_t>(settings.bufferUnits), L'\0');
  settings.initialFileName.copy(buffer.data(), buffer.size() - 1);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = settings.initialDirectory.empty() ? nullptr : settings.initialDirectory.c_str();
  ofn.lpstrTitle = settings.title.empty() ? nullptr : settings.title.c_str();
  ofn.Flags = settings.flags;
  ofn.lpstrDefExt = settings.defaultExtension.empty() ? nullptr : settings.defaultExtension.c_str();
  if (ofn.Flags & OFN_ENABLEHOOK) ofn.lpfnHook = OpenFileHook;
  // A path that does not fit the buffer makes the call fail
  // (FNERR_BUFFERTOOSMALL): it is refused whole, never shortened.
  using Ask = BOOL(WINAPI*)(LPOPENFILENAMEW);
  const auto ask = SystemFunction<Ask>(L"comdlg32.dll", "GetOpenFileNameW");
  if (ask == nullptr || !ask(&ofn)) return std::nullopt;
  buffer.resize(buffer.find(L'\0'));
  return buffer;
}

std::optional<std::wstring> AskFolder(WindowHandle owner, const std::wstring& prompt, unsigned flags,
                                      int bufferUnits) {
  std::wstring displayName(MAX_PATH, L'\0');
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;
  info.pszDisplayName = displayName.data();
  info.lpszTitle = prompt.c_str();
  info.ulFlags = flags;
  using Browse = PIDLIST_ABSOLUTE(WINAPI*)(LPBROWSEINFOW);
  using PathOf = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPWSTR);
  using Free = void(WINAPI*)(LPVOID);
  const auto browse = SystemFunction<Browse>(L"shell32.dll", "SHBrowseForFolderW");
  const auto pathOf = SystemFunction<PathOf>(L"shell32.dll", "SHGetPathFromIDListW");
  const auto free = SystemFunction<Free>(L"ole32.dll", "CoTaskMemFree");
  // The chooser is a shell (COM) object: it needs a single-threaded
  // apartment on the thread that shows it.
  if (browse == nullptr || pathOf == nullptr || free == nullptr || !StartOle()) return std::nullopt;
  PIDLIST_ABSOLUTE item = browse(&info);
  if (item == nullptr) return std::nullopt;
  std::wstring path(MAX_PATH, L'\0');
  const bool found = pathOf(item, path.data()) != FALSE;
  free(item);
  if (!found) return std::nullopt;
  path.resize(path.find(L'\0'));
  if (static_cast<int>(path.size()) > bufferUnits - 1) return std::nullopt;
  return path;
}
