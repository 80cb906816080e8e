/*
 * Drives and inspects this process's windows through thin wrappers over user32, GDI and
 * common-control calls, passing texts as UTF-8 and converting to and from UTF-16 at the boundary.
 * Waiting is done by polling: WaitUntil re-checks a condition every 10 ms until a deadline, and
 * each WaitFor* function runs one enumeration of top-level windows inside it. Actions mostly post
 * their message and return at once, while readers send theirs and wait for the window's thread to
 * answer. CloseEverything builds on TopLevelWindows and OwnerOf to answer boxes from the innermost
 * outwards until the caller's condition holds.
 */
#include "tests/win32/ui_driver.h"

#include <windows.h>
#include <commctrl.h>

#include "platform/win32/api/text_api.h"

#include <chrono>
#include <thread>

namespace {

std::wstring Wide(const std::string& utf8) { return MultiByteToWideLossy(CP_UTF8, utf8); }

std::string Utf8(const std::wstring& wide) { return WideToMultiByteLossy(CP_UTF8, wide); }

// EnumWindows callback that gathers every top-level window of this process, hidden ones too, into
// the vector whose address came as the LPARAM; returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectAllTopLevel(HWND window, LPARAM list) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(window);
  return TRUE;
}

// Same as CollectAllTopLevel but keeps only visible windows; TopLevelWindows and so every WaitFor*
// except WaitForOwnedWindow see only these.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM list) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window)) {
    reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(window);
  }
  return TRUE;
}

}  // namespace

// The condition is tried before the deadline is checked, so it runs at least once even with a
// timeout of 0, and one that already holds returns true without sleeping; with the default 5000 ms
// it is tried about 500 times at most.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::vector<WindowHandle> TopLevelWindows() {
  std::vector<WindowHandle> windows;
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// When several windows carry the title, the last one in enumeration order wins, because found is
// overwritten on each match; found stays nullptr when the wait times out.
WindowHandle WaitForWindow(const std::string& title, int timeoutMs) {
  WindowHandle found = nullptr;
  WaitUntil(
      [&] {
        for (WindowHandle window : TopLevelWindows()) {
          if (TextOf(window) == title) found = window;
        }
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

WindowHandle WaitForOwnedDialog(WindowHandle owner, WindowHandle excluded, int timeoutMs) {
  WindowHandle found = nullptr;
  WaitUntil(
      [&] {
        for (WindowHandle window : TopLevelWindows()) {
          // "#32770" is the system's class name for dialog boxes, so only dialogs match; excluded
          // lets a caller skip a box it already holds and wait for the next one.
          if (window != excluded && ClassOf(window) == "#32770" && OwnerOf(window) == owner) found = window;
        }
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

WindowHandle WaitForOwnedWindow(WindowHandle owner, const std::string& title, int timeoutMs) {
  WindowHandle found = nullptr;
  WaitUntil(
      [&] {
        std::vector<WindowHandle> windows;
        // Enumerates hidden windows as well, unlike TopLevelWindows, so a window that exists but
        // is not yet shown is found.
        EnumWindows(CollectAllTopLevel, reinterpret_cast<LPARAM>(&windows));
        for (WindowHandle window : windows) {
          if (OwnerOf(window) == owner && TextOf(window) == title) found = window;
        }
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

bool IsWindowAlive(WindowHandle window) { return IsWindow(window) != FALSE; }

bool IsActive(WindowHandle window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // Asks the window's own thread which window it considers active; false when that query fails.
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndActive == window;
}

ProgressState ProgressOf(WindowHandle bar) {
  PBRANGE range{};
  // PBM_GETRANGE with TRUE fills the PBRANGE with both limits; the position comes from a second
  // message, so the three values are two separate reads of the bar.
  SendMessageW(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  return {range.iLow, range.iHigh, static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0))};
}

std::string ClassOf(WindowHandle window) {
  wchar_t name[256] = {};
  // The buffer is zeroed, so a failed call yields an empty string; longer class names are cut to
  // 255 characters.
  GetClassNameW(window, name, 256);
  return Utf8(name);
}

std::string TextOf(WindowHandle window) {
  // WM_GETTEXT rather than GetWindowTextW: the window is another thread's,
  // and a control's text is only had by asking the control.
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // WM_GETTEXT's size counts the terminating null it writes, so the buffer is one longer than the
  // reported length.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  // Trims to the count actually copied, which excludes the null and stays correct if the text
  // changed between the two messages.
  text.resize(static_cast<std::size_t>(copied));
  return Utf8(text);
}

void SetTextOf(WindowHandle window, const std::string& utf8) {
  const std::wstring text = Wide(utf8);
  // Sent, not posted: SendMessageW returns only after the window handled it, so the local wide
  // string is still alive while it is read.
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::uint32_t StyleOf(WindowHandle window) { return static_cast<std::uint32_t>(GetWindowLongW(window, GWL_STYLE)); }
int IdOf(WindowHandle window) { return GetDlgCtrlID(window); }
WindowHandle OwnerOf(WindowHandle window) { return GetWindow(window, GW_OWNER); }
bool IsVisible(WindowHandle window) { return IsWindowVisible(window) != FALSE; }
bool IsEnabledWindow(WindowHandle window) { return IsWindowEnabled(window) != FALSE; }
bool IsMinimisedWindow(WindowHandle window) { return IsIconic(window) != FALSE; }

std::vector<WindowHandle> ChildrenOf(WindowHandle window) {
  std::vector<WindowHandle> children;
  // GW_CHILD gives the child at the top of the z order and GW_HWNDNEXT walks downwards;
  // grandchildren are not visited.
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

PixelRect ScreenRect(WindowHandle window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

PixelRect WorkAreaOf(WindowHandle window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // MONITOR_DEFAULTTONEAREST gives a monitor even for a window lying off every screen, so the work
  // area is always filled.
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& r = monitor.rcWork;
  return {r.left, r.top, r.right, r.bottom};
}

IconSize IconSizeOf(std::intptr_t icon) {
  ICONINFO info{};
  // GetIconInfo makes bitmaps the caller must delete, which the two DeleteObject calls below do
  // once the mask's size is read; a zero or unreadable icon gives 0 x 0.
  if (icon == 0 || !GetIconInfo(reinterpret_cast<HICON>(icon), &info)) return {};
  BITMAP mask{};
  GetObjectW(info.hbmMask, sizeof(mask), &mask);
  const bool hasColour = info.hbmColor != nullptr;
  DeleteObject(info.hbmMask);
  if (hasColour) DeleteObject(info.hbmColor);
  // A monochrome icon's mask holds both halves, one above the other.
  return {mask.bmWidth, hasColour ? mask.bmHeight : mask.bmHeight / 2};
}

FontRequest DialogFontOf(WindowHandle dialog) {
  LOGFONTW font{};
  const auto handle = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  // No font handle or an unreadable one gives a default FontRequest with an empty face.
  if (handle == nullptr || GetObjectW(handle, sizeof font, &font) == 0) return {};
  return {Utf8(font.lfFaceName), static_cast<int>(font.lfHeight), static_cast<int>(font.lfWeight), font.lfItalic != 0,
          font.lfCharSet};
}

int CharacterHeightOfPoints(int pointSize) {
  HDC screen = GetDC(nullptr);
  // Negative, as a request for character height; MulDiv rounds, so 9 points are -12 px at 96 dpi
  // and -24 px at 192 dpi.
  const int height = -MulDiv(pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  return height;
}

PixelRect RectInParent(WindowHandle child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // Treats the RECT as two POINTs, so both corners are moved from screen coordinates into the
  // parent's client coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

PixelRect DialogUnitsToPixels(WindowHandle dialog, int x, int y, int cx, int cy) {
  // The dialog manager maps a control's place and its size each on its own.
  RECT rect{x, y, cx, cy};
  MapDialogRect(dialog, &rect);
  // MapDialogRect turned right and bottom into the mapped width and height, so the far edges are
  // the mapped place plus those sizes.
  return {rect.left, rect.top, rect.left + rect.right, rect.top + rect.bottom};
}

WindowHandle FocusOf(WindowHandle window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // If the query fails, info stays zeroed and nullptr comes back.
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// Posted so the caller is not held while the button's handler runs, for example while it shows a
// modal box.
void Click(WindowHandle button) { PostMessageW(button, BM_CLICK, 0, 0); }
void PostCommand(WindowHandle dialog, int id) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
void PostSysCommand(WindowHandle window, unsigned id) { PostMessageW(window, WM_SYSCOMMAND, id, 0); }
std::uint32_t ExStyleOf(WindowHandle window) { return static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE)); }
// The Async forms return without waiting for the window's thread to act on them.
void Minimise(WindowHandle window) { ShowWindowAsync(window, SW_MINIMIZE); }
void Restore(WindowHandle window) { ShowWindowAsync(window, SW_RESTORE); }
void Repaint(WindowHandle window) { InvalidateRect(window, nullptr, TRUE); }
void PostMessageTo(WindowHandle window, unsigned message, std::uintptr_t wParam) {
  PostMessageW(window, message, wParam, 0);
}

bool PressKey(unsigned key) {
  INPUT strokes[2]{};
  for (INPUT& stroke : strokes) {
    stroke.type = INPUT_KEYBOARD;
    stroke.ki.wVk = static_cast<WORD>(key);
  }
  // The first stroke is the key going down, the second the key coming up; true only if the system
  // accepted both.
  strokes[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return SendInput(2, strokes, sizeof(INPUT)) == 2;
}

int ListCountOf(WindowHandle list) { return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); }
int ListSelectionOf(WindowHandle list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }
void ListSelectItem(WindowHandle list, int index) { SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

std::vector<std::string> ListTextsOf(WindowHandle list) {
  std::vector<std::string> texts;
  const int count = ListCountOf(list);
  for (int i = 0; i < count; ++i) {
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // LB_GETTEXTLEN excludes the terminating null that LB_GETTEXT writes, hence one more in the
    // buffer and the resize back to the length afterwards.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    texts.push_back(Utf8(text));
  }
  return texts;
}

std::vector<MenuItem> SystemMenuOf(WindowHandle window) {
  std::vector<MenuItem> items;
  // FALSE reads the window's current system menu without resetting it.
  HMENU menu = GetSystemMenu(window, FALSE);
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 256;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    // A separator has no text, so its entry carries an empty string; texts longer than 255
    // characters are cut.
    items.push_back({info.wID, (info.fType & MFT_SEPARATOR) != 0, Utf8(text)});
  }
  return items;
}

void CloseEverything(const std::function<bool()>& done) {
  // At most 500 rounds with a 20 ms pause each, about ten seconds plus the time to enumerate; the
  // window list is taken afresh each round, since answered boxes disappear.
  for (int round = 0; round < 500 && !done(); ++round) {
    const std::vector<WindowHandle> windows = TopLevelWindows();
    // The innermost first: a window nobody owns among the open ones.
    for (WindowHandle window : windows) {
      bool owner = false;
      for (WindowHandle other : windows) owner = owner || OwnerOf(other) == window;
      // A window owning another open window waits for its boxes to go first; disabled windows,
      // such as an owner held by a modal box, are skipped too.
      if (owner || !IsWindowEnabled(window)) continue;
      // The three commands are handled in this order, so Cancel is tried before No and No before
      // OK on whichever buttons the window has.
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::intptr_t SendTo(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  // Blocks until the window's thread has answered and returns its result.
  return SendMessageW(window, message, wParam, lParam);
}
