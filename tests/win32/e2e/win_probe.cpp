// The test's eyes and hands inside Wine, where xdotool falls short: finds a
// window by its caption and a control by its id, reads texts and list
// entries, sets a text that xdotool cannot type (Japanese), tells where a
// control is on the screen so the test can click it as a user would, and
// points a folder chooser at a folder (its tree takes no typed path).
//
//   win_probe wait WINDOW [SECONDS]     waits for WINDOW to be shown; prints its handle
//   win_probe gone HANDLE [SECONDS]     waits for the window to be hidden or destroyed
//   win_probe windows                   every shown top-level window: handle, pid, caption
//   win_probe centre WINDOW ID          the control's centre in screen pixels: "X Y"
//   win_probe text WINDOW ID            the control's text (ID 0: the window's caption)
//   win_probe set-text WINDOW ID TEXT   sets the control's text
//   win_probe items WINDOW ID           a list box's entries, one a line
//   win_probe selected WINDOW ID        a list box's selected index, -1 for none
//   win_probe choose-folder WINDOW PATH selects PATH in the folder chooser's tree
//   win_probe close-box WINDOW          a point on the window's close box: "X Y"
//   win_probe handle WINDOW ID          the control's window handle
//   win_probe focus WINDOW ID [SECONDS] waits for the keyboard focus to be on the
//                                       control; prints the id of the control that has it
//                                       ("none" when no control of WINDOW has it)
//   win_probe acc WINDOW ID             what a screen reader reads for the control,
//                                       through the accessibility library: "role|name"
//   win_probe font NAME                 whether programs in this prefix have the font NAME
//   win_probe shortcut LNK              a shortcut's target, then its arguments, one a line
//   win_probe drag WINDOW ID FILE...    drags the files, as Explorer offers them (CF_HDROP;
//                                       copy, move or link), from this process onto the
//                                       control's top left corner and lets go there; prints the effect the
//                                       target showed before the drop and the drop's:
//                                       "copy copy", "none none"
//
// WINDOW is a caption, optionally with "/ID" appended: then only a window
// with a control of that id matches (a message box and the main dialog can
// share a caption). A WINDOW that starts with "#" is a window class instead
// ("#32768": a menu that is open). Handles are printed and taken in hex. Text goes out as
// UTF-8. Exit status 0 on success, 1 when the window or control is not
// there (or the wait ran out), 2 on a wrong command line.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
#include <ole2.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "tests/win32/files_data_object.h"

namespace {

void Print(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  bytes += '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring TextOf(HWND window) {
  // WM_GETTEXT rather than GetWindowText: the latter does not ask a control
  // of another process for its text. A window whose thread is busy answers
  // nothing for now, rather than holding the probe: a wait asks again.
  constexpr UINT kFlags = SMTO_ABORTIFHUNG | SMTO_BLOCK;
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, kFlags, 1000, &length)) return L"";
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), kFlags, 1000,
                           &got)) {
    return L"";
  }
  text.resize(static_cast<std::size_t>(got));
  return text;
}

// A top-level window's caption as the system keeps it, without a message to
// the window's thread: a thread busy for a moment (or slowed by a loaded
// machine) must not make its window "not there" for the tests that look
// for it, as a WM_GETTEXT that times out would.
std::wstring CaptionOf(HWND window) {
  wchar_t text[512] = L"";
  const int length = InternalGetWindowText(window, text, 512);
  return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

struct Wanted {
  std::wstring caption;
  int childId = 0;  // 0: any
  HWND found = nullptr;
};

Wanted ParseWindow(const std::wstring& query) {
  Wanted wanted{query};
  const std::size_t slash = query.rfind(L'/');
  if (slash != std::wstring::npos && slash + 1 < query.size() &&
      query.find_first_not_of(L"0123456789", slash + 1) == std::wstring::npos) {
    wanted.caption = query.substr(0, slash);
    wanted.childId = std::stoi(query.substr(slash + 1));
  }
  return wanted;
}

BOOL CALLBACK Match(HWND window, LPARAM data) {
  auto& wanted = *reinterpret_cast<Wanted*>(data);
  if (!IsWindowVisible(window)) return TRUE;
  if (wanted.caption.rfind(L"#", 0) == 0) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (wanted.caption != name) return TRUE;
  } else if (CaptionOf(window) != wanted.caption) {
    return TRUE;
  }
  if (wanted.childId != 0 && !GetDlgItem(window, wanted.childId)) return TRUE;
  wanted.found = window;
  return FALSE;
}

HWND Find(const std::wstring& query) {
  Wanted wanted = ParseWindow(query);
  EnumWindows(Match, reinterpret_cast<LPARAM>(&wanted));
  return wanted.found;
}

// Polls every 20 ms: the test waits on the window, not on a guess of time.
template <typename Condition>
bool WaitUntil(double seconds, Condition condition) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  while (!condition()) {
    if (GetTickCount64() >= end) return false;
    Sleep(20);
  }
  return true;
}

HWND Control(const std::wstring& query, const wchar_t* id) {
  HWND window = Find(query);
  if (!window) {
    std::fwprintf(stderr, L"win_probe: no window '%ls'\n", query.c_str());
    return nullptr;
  }
  const int number = static_cast<int>(std::wcstol(id, nullptr, 0));
  if (number == 0) return window;
  HWND control = GetDlgItem(window, number);
  if (!control) std::fwprintf(stderr, L"win_probe: '%ls' has no control %ls\n", query.c_str(), id);
  return control;
}

HWND Handle(const wchar_t* text) {
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(text, nullptr, 16)));
}

std::wstring Hex(HWND window) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%llx", static_cast<unsigned long long>(reinterpret_cast<INT_PTR>(window)));
  return text;
}

BOOL CALLBACK ListOne(HWND window, LPARAM) {
  if (!IsWindowVisible(window)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t head[64];
  std::swprintf(head, 64, L"%llx %lu ", static_cast<unsigned long long>(reinterpret_cast<INT_PTR>(window)),
                static_cast<unsigned long>(pid));
  Print(head + CaptionOf(window) + (window == GetForegroundWindow() ? L" (foreground)" : L""));
  return TRUE;
}

int Items(HWND list) {
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    const LRESULT got = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    item.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    Print(item);
  }
  return 0;
}

// Memory in another process, for the messages that carry an address: an
// address means something only in the process that owns the window.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND window, SIZE_T bytes) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) address_ = VirtualAllocEx(process_, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool ok() const { return address_ != nullptr; }
  char* at(SIZE_T offset) const { return static_cast<char*>(address_) + offset; }
  bool Write(SIZE_T offset, const void* data, SIZE_T bytes) const {
    return WriteProcessMemory(process_, at(offset), data, bytes, nullptr) != 0;
  }
  bool Read(SIZE_T offset, void* data, SIZE_T bytes) const {
    return ReadProcessMemory(process_, at(offset), data, bytes, nullptr) != 0;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

HTREEITEM TreeItem(HWND tree, WPARAM which, HTREEITEM from = nullptr) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, which, reinterpret_cast<LPARAM>(from)));
}

// The text of an item of a tree view in another process.
std::wstring ItemText(HWND tree, HTREEITEM item) {
  if (!item) return L"";
  constexpr SIZE_T kChars = MAX_PATH;
  RemoteBuffer remote(tree, sizeof(TVITEMW) + kChars * sizeof(wchar_t));
  if (!remote.ok()) return L"";
  TVITEMW request{};
  request.mask = TVIF_TEXT;
  request.hItem = item;
  request.pszText = reinterpret_cast<LPWSTR>(remote.at(sizeof(TVITEMW)));
  request.cchTextMax = kChars;
  wchar_t text[kChars] = L"";
  if (!remote.Write(0, &request, sizeof request) ||
      !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.at(0))) ||
      !remote.Read(sizeof(TVITEMW), text, sizeof text)) {
    return L"";
  }
  text[kChars - 1] = L'\0';
  return text;
}

HWND ChooserTree(HWND chooser) { return FindWindowExW(chooser, nullptr, WC_TREEVIEWW, nullptr); }

// The text of the item selected in the chooser's folder tree.
std::wstring SelectedFolder(HWND chooser) {
  HWND tree = ChooserTree(chooser);
  return tree ? ItemText(tree, TreeItem(tree, TVGN_CARET)) : L"";
}

// Opens the folders named, one below the other, from the tree's selected
// item down, by their names as the tree shows them, and selects the last.
bool OpenByNames(HWND tree, const std::vector<std::wstring>& names) {
  HTREEITEM at = TreeItem(tree, TVGN_CARET);
  for (const std::wstring& name : names) {
    if (!at) return false;
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(at));
    HTREEITEM child = TreeItem(tree, TVGN_CHILD, at);
    while (child && ItemText(tree, child) != name) child = TreeItem(tree, TVGN_NEXT, child);
    at = child;
  }
  return at && SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(at));
}

// Points the chooser at a folder ("Z:\\a\\b") as a user does: the drive, then
// each folder below it opened by its name. Only the drive is given to the
// chooser as text (BFFM_SETSELECTIONW): Wine's chooser finds a path given so
// by comparing item IDs, which for a folder carry its last-write time (to
// two seconds), with the items it listed when it first opened their parent.
// Below a folder that has changed since (/tmp, on a busy machine, all the
// time) no path is found again for the rest of the dialog's life: the
// chooser keeps what it first selected, or nothing. A drive's ID carries
// its letter only.
// Until its tree shows the folder selected twice in a row: while the
// chooser is still settling it may put its own first selection back over
// ours. The chooser is looked up afresh each time, in case the one first
// seen was not yet the last.
int ChooseFolder(const std::wstring& query, const std::wstring& path) {
  const std::wstring drive = path.substr(0, 3);
  const std::wstring driveMark = L"(" + path.substr(0, 2) + L")";
  std::vector<std::wstring> names;
  for (std::size_t start = 3; start < path.size();) {
    const std::size_t end = std::min(path.find(L'\\', start), path.size());
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  const SIZE_T bytes = (drive.size() + 1) * sizeof(wchar_t);
  HWND chooser = nullptr;
  std::unique_ptr<RemoteBuffer> remote;
  int settled = 0;
  const auto endsWith = [](const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  };
  const bool chosen = WaitUntil(20, [&] {
    HWND now = Find(query);
    if (!now) return false;
    if (now != chooser) {
      chooser = now;
      settled = 0;
      remote = std::make_unique<RemoteBuffer>(chooser, bytes);
      if (!remote->ok() || !remote->Write(0, drive.c_str(), bytes)) remote.reset();
    }
    HWND tree = ChooserTree(chooser);
    if (!tree || !remote) return false;
    const std::wstring selected = ItemText(tree, TreeItem(tree, TVGN_CARET));
    if (names.empty() ? endsWith(selected, driveMark) : selected == names.back()) return ++settled >= 2;
    settled = 0;
    SendMessageW(chooser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(remote->at(0)));
    if (endsWith(ItemText(tree, TreeItem(tree, TVGN_CARET)), driveMark)) OpenByNames(tree, names);
    return false;
  });
  if (!chosen) {
    std::fwprintf(stderr, L"win_probe: the chooser %llx shows '%ls' selected\n",
                  static_cast<unsigned long long>(reinterpret_cast<INT_PTR>(chooser)),
                  chooser ? SelectedFolder(chooser).c_str() : L"");
  }
  return chosen ? 0 : 1;
}

// Asks the window itself what lies under each point of its caption row, so
// the answer holds whoever draws the caption (Wine without a window manager
// draws its own) and whatever its metrics.
int CloseBox(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  for (LONG y = rect.top; y < rect.top + 40 && y < rect.bottom; y += 2) {
    for (LONG x = rect.right - 1; x > rect.right - 80 && x > rect.left; x -= 2) {
      if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        wchar_t text[64];
        std::swprintf(text, 64, L"%ld %ld", x - 3, y + 3);
        Print(text);
        return 0;
      }
    }
  }
  return 1;
}

// The control's role and name as the accessibility library gives them to
// a screen reader in another process: the object of the control's client
// area, its own name and role (an empty name where the library finds none).
int Accessible(HWND control) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* object = nullptr;
  HRESULT got = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           reinterpret_cast<void**>(&object));
  if (FAILED(got)) {
    std::fprintf(stderr, "win_probe: AccessibleObjectFromWindow 0x%08lx\n", static_cast<unsigned long>(got));
    got = CreateStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object));
  }
  if (FAILED(got) || object == nullptr) {
    std::fprintf(stderr, "win_probe: no accessible object (0x%08lx)\n", static_cast<unsigned long>(got));
    return 1;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  std::wstring role = L"?";
  VARIANT roleValue{};
  if (SUCCEEDED(object->get_accRole(self, &roleValue)) && roleValue.vt == VT_I4) {
    wchar_t text[128] = L"";
    GetRoleTextW(static_cast<DWORD>(roleValue.lVal), text, 128);
    role = text;
  }
  std::wstring name;
  BSTR nameValue = nullptr;
  if (object->get_accName(self, &nameValue) == S_OK && nameValue != nullptr) {
    name.assign(nameValue, SysStringLen(nameValue));
    SysFreeString(nameValue);
  }
  object->Release();
  Print(role + L"|" + name);
  return 0;
}

// The id of the control of window that has the keyboard focus of the
// window's thread, or 0 when none of its controls has it.
int FocusedControl(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || info.hwndFocus == nullptr ||
      !IsChild(window, info.hwndFocus)) {
    return 0;
  }
  return GetDlgCtrlID(info.hwndFocus);
}

// Holds the drag over the target until the target has answered it a few
// times, then lets go: the drop lands where the pointer was put.
class HandThatLetsGo final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
      *object = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return answers_ >= 3 ? DRAGDROP_S_DROP : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    shown = effect;
    ++answers_;
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  DWORD shown = DROPEFFECT_NONE;

 private:
  int answers_ = 0;
};

const wchar_t* EffectName(DWORD effect) {
  if (effect == DROPEFFECT_COPY) return L"copy";
  if (effect == DROPEFFECT_NONE) return L"none";
  return L"other";
}

int Drag(HWND control, const std::vector<std::wstring>& files) {
  if (FAILED(OleInitialize(nullptr))) return 1;
  RECT rect{};
  GetWindowRect(control, &rect);
  // Near the control's top left corner rather than its middle, where a box
  // centred on the screen may lie over it.
  SetCursorPos(rect.left + 8, rect.top + 8);
  FilesData data(files);
  HandThatLetsGo hand;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result =
      DoDragDrop(&data, &hand, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
  OleUninitialize();
  if (result != DRAGDROP_S_DROP && result != DRAGDROP_S_CANCEL) return 1;
  Print(std::wstring(EffectName(hand.shown)) + L" " + EffectName(result == DRAGDROP_S_DROP ? effect : 0));
  return 0;
}

int Shortcut(const wchar_t* file) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  int status = 1;
  IShellLinkW* link = nullptr;
  IPersistFile* persist = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
      SUCCEEDED(persist->Load(file, STGM_READ))) {
    wchar_t target[MAX_PATH] = L"";
    wchar_t arguments[1024] = L"";
    if (SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
        SUCCEEDED(link->GetArguments(arguments, 1024))) {
      Print(target);
      Print(arguments);
      status = 0;
    }
  }
  if (persist) persist->Release();
  if (link) link->Release();
  CoUninitialize();
  return status;
}

int CALLBACK FontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

int HasFont(const wchar_t* name) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, name, LF_FACESIZE - 1);
  HDC screen = GetDC(nullptr);
  bool found = false;
  EnumFontFamiliesExW(screen, &wanted, FontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found ? 0 : 1;
}

int Usage() {
  std::fputs(
      "usage: win_probe wait|gone|windows|centre|text|set-text|items|selected|choose-folder|close-box|handle|acc|focus|"
      "drag|shortcut|font ...\n",
      stderr);
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Usage();
  const std::wstring command = argv[1];
  const auto seconds = [&](int index) { return argc > index ? std::wcstod(argv[index], nullptr) : 15.0; };

  if (command == L"windows") return EnumWindows(ListOne, 0), 0;
  if (argc < 3) return Usage();
  if (command == L"wait") {
    HWND window = nullptr;
    if (!WaitUntil(seconds(3), [&] { return (window = Find(argv[2])) != nullptr; })) return 1;
    Print(Hex(window));
    return 0;
  }
  if (command == L"gone") {
    HWND window = Handle(argv[2]);
    return WaitUntil(seconds(3), [&] { return !IsWindow(window) || !IsWindowVisible(window); }) ? 0 : 1;
  }
  if (command == L"shortcut") return Shortcut(argv[2]);
  if (command == L"font") return HasFont(argv[2]);
  if (command == L"choose-folder") return argc == 4 ? ChooseFolder(argv[2], argv[3]) : Usage();
  if (command == L"focus" && argc >= 4) {
    const int wanted = static_cast<int>(std::wcstol(argv[3], nullptr, 0));
    HWND window = nullptr;
    const bool held = WaitUntil(seconds(4), [&] {
      window = Find(argv[2]);
      return window != nullptr && FocusedControl(window) == wanted;
    });
    if (!window) return 1;
    const int focused = FocusedControl(window);
    Print(focused != 0 ? std::to_wstring(focused) : L"none");
    return held ? 0 : 1;
  }
  if (command == L"close-box") {
    HWND window = Find(argv[2]);
    return window ? CloseBox(window) : 1;
  }
  if (argc < 4) return Usage();
  HWND control = Control(argv[2], argv[3]);
  if (!control) return 1;
  if (command == L"centre") {
    RECT rect{};
    GetWindowRect(control, &rect);
    wchar_t text[64];
    std::swprintf(text, 64, L"%ld %ld", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Print(text);
    return 0;
  }
  if (command == L"text") return Print(TextOf(control)), 0;
  if (command == L"set-text" && argc == 5) {
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]));
    return 0;
  }
  if (command == L"items") return Items(control);
  if (command == L"acc") return Accessible(control);
  if (command == L"handle") return Print(Hex(control)), 0;
  if (command == L"drag") return Drag(control, std::vector<std::wstring>(argv + 4, argv + argc));
  if (command == L"selected") {
    Print(std::to_wstring(static_cast<long long>(SendMessageW(control, LB_GETCURSEL, 0, 0))));
    return 0;
  }
  return Usage();
}
