#include "platform/win32/api/common_dialogs_api.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

#include "platform/win32/api/drop_target_api.h"
#include "platform/win32/api/system_api.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A name typed into the open-file dialog whose full path the dialog cannot
// take, answered in its place.
struct LongNames {
  const OpenFileSettings* settings = nullptr;
  std::optional<std::wstring> chosen;
};

std::wstring DialogText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The folder the dialog shows, of any length.
std::wstring DialogFolder(HWND dialog) {
  std::wstring folder(static_cast<std::size_t>(kLongestPathBuffer), L'\0');
  const LRESULT length = SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
  if (length <= 1 || static_cast<std::size_t>(length) > folder.size()) return std::wstring();
  folder.resize(std::wcslen(folder.c_str()));
  return folder;
}

// The full path of what the file-name box holds, when the dialog's own
// reading of it is not needed: a drive or share path, or a plain name in
// the folder shown. Patterns, lists of names and the rest go to the dialog.
std::wstring TypedPath(HWND dialog) {
  HWND box = GetDlgItem(dialog, cmb13);
  if (box == nullptr) box = GetDlgItem(dialog, edt1);
  if (box == nullptr) return std::wstring();
  const std::wstring typed = DialogText(box);
  if (typed.empty() || typed.find_first_of(L"*?\"<>|") != std::wstring::npos) return std::wstring();
  const bool drivePath = typed.size() >= 3 && typed[1] == L':' && IsSeparator(typed[2]);
  const bool sharePath = typed.size() >= 2 && IsSeparator(typed[0]) && IsSeparator(typed[1]);
  if (drivePath || sharePath) return FullPathOf(typed);
  if (typed.find(L':') != std::wstring::npos || IsSeparator(typed[0])) return std::wstring();
  const std::wstring folder = DialogFolder(dialog);
  if (folder.empty()) return std::wstring();
  return FullPathOf(IsSeparator(folder.back()) ? folder + typed : folder + L'\\' + typed);
}

// Answers OK in the dialog's place for a path of MAX_PATH or more; false
// leaves OK to the dialog.
bool AnswerLongName(HWND dialog, LongNames& names) {
  std::wstring path = TypedPath(dialog);
  if (path.size() < MAX_PATH) return false;
  const DWORD attributes = GetFileAttributesW(LongPathForm(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (names.settings->refuseFolder) names.settings->refuseFolder(dialog, path);
    return true;
  }
  // The default extension is added to help find a file, not to miss one.
  const std::wstring& extension = names.settings->defaultExtension;
  const std::size_t nameStart = path.find_last_of(L"\\/") + 1;
  if (attributes == INVALID_FILE_ATTRIBUTES && !extension.empty() && path.find(L'.', nameStart) == std::wstring::npos) {
    path += L'.' + extension;
  }
  names.chosen = path;
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return true;
}

LRESULT CALLBACK OpenFileDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK && AnswerLongName(dialog, *reinterpret_cast<LongNames*>(data))) {
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(dialog, OpenFileDialogProcedure, id);
  return DefSubclassProc(dialog, message, wParam, lParam);
}

// The open-file dialog's hook: once the dialog is ready, it is centred
// over its owner, as the program's dialogs are, and its OK watched for
// long names.
UINT_PTR CALLBACK OpenFileHook(HWND hook, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hook, GWLP_USERDATA, reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
  }
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
    HWND dialog = GetParent(hook);
    CentreWindow(dialog, GetWindow(dialog, GW_OWNER));
    SetWindowSubclass(dialog, OpenFileDialogProcedure, 1, static_cast<DWORD_PTR>(GetWindowLongPtrW(hook, GWLP_USERDATA)));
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

  LongNames names;
  names.settings = &settings;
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
  ofn.lCustData = reinterpret_cast<LPARAM>(&names);
  if (ofn.Flags & OFN_ENABLEHOOK) ofn.lpfnHook = OpenFileHook;
  // A path that does not fit the buffer makes the call fail
  // (FNERR_BUFFERTOOSMALL): it is refused whole, never shortened.
  using Ask = BOOL(WINAPI*)(LPOPENFILENAMEW);
  const auto ask = SystemFunction<Ask>(L"comdlg32.dll", "GetOpenFileNameW");
  if (ask == nullptr) return std::nullopt;
  if (!ask(&ofn)) {
    if (names.chosen && static_cast<int>(names.chosen->size()) < settings.bufferUnits) return names.chosen;
    return std::nullopt;
  }
  buffer.resize(buffer.find(L'\0'));
  return buffer;
}

namespace {

// The shell's functions that read a folder's path and names.
struct ShellNames {
  using PathOf = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPWSTR);
  using LongPathOf = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, PWSTR, DWORD, GPFIDL_FLAGS);
  using NameOf = HRESULT(WINAPI*)(PCIDLIST_ABSOLUTE, SIGDN, PWSTR*);
  using Free = void(WINAPI*)(LPVOID);
  PathOf pathOf = SystemFunction<PathOf>(L"shell32.dll", "SHGetPathFromIDListW");
  LongPathOf longPathOf = SystemFunction<LongPathOf>(L"shell32.dll", "SHGetPathFromIDListEx");
  NameOf nameOf = SystemFunction<NameOf>(L"shell32.dll", "SHGetNameFromIDList");
  Free free = SystemFunction<Free>(L"ole32.dll", "CoTaskMemFree");
};

std::wstring NameOf(const ShellNames& shell, PCIDLIST_ABSOLUTE item, SIGDN kind) {
  PWSTR name = nullptr;
  if (shell.nameOf == nullptr || FAILED(shell.nameOf(item, kind, &name)) || name == nullptr) return std::wstring();
  std::wstring text(name);
  shell.free(name);
  return text;
}

// Whether the name is a folder's own name in its parent, which joins a
// path: not a drive ("C:\") or a place named by a class id ("::{…}"), as
// the computer, the documents folder and Wine's "/" are.
bool IsPlainName(const std::wstring& name) {
  return !name.empty() && name.find_first_of(L"\\/:") == std::wstring::npos;
}

// The path the shell gives for the item, where it is the item's own: it
// ends with the item's own name. Wine 8's shell cuts a path at 259 units
// and calls that a success, in both calls; the cut path names another
// folder, or none.
std::wstring ShellPath(const ShellNames& shell, PCIDLIST_ABSOLUTE item, const std::wstring& ownName) {
  std::wstring path(static_cast<std::size_t>(kLongestPathBuffer), L'\0');
  const BOOL found = shell.longPathOf ? shell.longPathOf(item, path.data(), kLongestPathBuffer, GPFIDL_DEFAULT)
                                      : shell.pathOf(item, path.data());
  if (!found) return std::wstring();
  path.resize(std::wcslen(path.c_str()));
  if (path.empty() || !IsPlainName(ownName)) return path;
  std::size_t end = path.size();
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  if (end < ownName.size() + 1) return std::wstring();
  const std::size_t ownStart = end - ownName.size();
  const bool endsWithOwnName =
      IsSeparator(path[ownStart - 1]) && path.compare(ownStart, ownName.size(), ownName) == 0;
  return endsWithOwnName ? path : std::wstring();
}

// The item list without its last item: its parent. False for the desktop.
bool ToParent(std::vector<BYTE>& ids) {
  std::size_t last = 0;
  std::size_t at = 0;
  for (USHORT size = 0; at + sizeof size <= ids.size(); at += size) {
    std::memcpy(&size, ids.data() + at, sizeof size);
    if (size == 0) break;
    last = at;
  }
  if (at == 0) return false;
  const USHORT end = 0;
  std::memcpy(ids.data() + last, &end, sizeof end);
  return true;
}

std::vector<BYTE> CopyOf(PCIDLIST_ABSOLUTE item) {
  const auto* bytes = reinterpret_cast<const BYTE*>(item);
  std::size_t at = 0;
  for (USHORT size = 0;; at += size) {
    std::memcpy(&size, bytes + at, sizeof size);
    if (size == 0) break;
  }
  return std::vector<BYTE>(bytes, bytes + at + sizeof(USHORT));
}

// The folder's full file-system path as the shell names it, of any
// length; empty when it has none. Where the shell cannot give the path
// whole, it is the path of the nearest folder above whose path it gives,
// and the names the folders below have there, joined (joined is then set).
std::wstring ShellNamedPath(const ShellNames& shell, PCIDLIST_ABSOLUTE item, bool& joined) {
  std::vector<BYTE> ids = CopyOf(item);
  std::vector<std::wstring> below;
  for (;;) {
    const auto at = reinterpret_cast<PCIDLIST_ABSOLUTE>(ids.data());
    const std::wstring ownName = NameOf(shell, at, SIGDN_PARENTRELATIVEPARSING);
    std::wstring path = ShellPath(shell, at, ownName);
    if (!path.empty()) {
      joined = !below.empty();
      for (auto name = below.rbegin(); name != below.rend(); ++name) {
        if (!IsSeparator(path.back())) path += L'\\';
        path += *name;
      }
      return path;
    }
    if (!IsPlainName(ownName)) return std::wstring();
    below.push_back(ownName);
    if (!ToParent(ids)) return std::wstring();
  }
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(LongPathForm(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring FolderPath(const void* itemIdList) {
  const ShellNames shell;
  if (itemIdList == nullptr || shell.pathOf == nullptr || shell.free == nullptr) return std::wstring();
  bool joined = false;
  const std::wstring path = ShellNamedPath(shell, static_cast<PCIDLIST_ABSOLUTE>(itemIdList), joined);
  // A path of the shell's own names whole; a joined one only for a
  // folder that is there.
  return !joined || IsFolder(path) ? path : std::wstring();
}

std::optional<ChosenFolder> AskFolder(WindowHandle owner, const std::wstring& prompt, unsigned flags) {
  // Written by the chooser, and never read: a deep folder's is its path
  // cut short. The chooser takes this buffer to be MAX_PATH long whatever
  // its size, and the folder's whole path is read from its item below.
  std::wstring displayName(MAX_PATH, L'\0');
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;
  info.pszDisplayName = displayName.data();
  info.lpszTitle = prompt.c_str();
  info.ulFlags = flags;
  using Browse = PIDLIST_ABSOLUTE(WINAPI*)(LPBROWSEINFOW);
  const auto browse = SystemFunction<Browse>(L"shell32.dll", "SHBrowseForFolderW");
  const ShellNames shell;
  // The chooser is a shell (COM) object: it needs a single-threaded
  // apartment on the thread that shows it.
  if (browse == nullptr || shell.pathOf == nullptr || shell.free == nullptr || !StartOle()) return std::nullopt;
  PIDLIST_ABSOLUTE item = browse(&info);
  if (item == nullptr) return std::nullopt;
  ChosenFolder chosen;
  chosen.path = FolderPath(item);
  if (chosen.path.empty()) {
    // Named by its whole path where it has one (the chooser's own display
    // name of a deep folder is its path cut short), else as the shell
    // shows it ("My Computer").
    bool joined = false;
    chosen.name = ShellNamedPath(shell, item, joined);
    if (chosen.name.empty()) chosen.name = NameOf(shell, item, SIGDN_NORMALDISPLAY);
  }
  shell.free(item);
  return chosen;
}
