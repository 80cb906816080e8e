/*
 * Thin wrappers over the system's window, control, menu, icon and painting calls, taking the plain
 * handle types of the header. The one state they share is the table of open paints:
 * BeginWindowPaint records the PAINTSTRUCT that EndPaint later needs, keyed by the device context
 * it handed out, and EndWindowPaint takes it back. A paint must therefore be ended with the very
 * context its begin returned.
 */
#include "platform/win32/api/window_api.h"

#include <windows.h>
#include <commctrl.h>

#include <map>

namespace {

// Paints begun and not yet ended, by their device context.
std::map<HDC, PAINTSTRUCT>& OpenPaints() {
  // Callers hold only the device context; the PAINTSTRUCT it came with is kept here until the
  // paint ends.
  static std::map<HDC, PAINTSTRUCT> paints;
  return paints;
}

}  // namespace

void StartUserInterface() {
  // The standard, Win95 and progress bar classes must be registered before any dialog that uses
  // those controls is created.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
}

bool PostToWindow(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return PostMessageW(window, message, wParam, lParam) != FALSE;
}

// With no timer procedure, each expiry arrives as WM_TIMER carrying id in wParam; starting the
// same id again replaces the earlier timer.
void StartTimer(WindowHandle window, unsigned id, unsigned elapseMs) { SetTimer(window, id, elapseMs, nullptr); }
void StopTimer(WindowHandle window, unsigned id) { KillTimer(window, id); }

std::intptr_t DefaultWindowProcedure(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

void CentreWindow(WindowHandle window, WindowHandle owner) {
  RECT rect{};
  GetWindowRect(window, &rect);
  RECT area{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // The screen is the owner's when there is one, else the window's own; MONITOR_DEFAULTTONEAREST
  // still gives a screen when the window lies off every screen.
  GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST), &monitor);
  // A minimised owner's rectangle is only its minimised position, so the work area is used
  // instead.
  if (owner != nullptr && !IsIconic(owner)) {
    GetWindowRect(owner, &area);
  } else {
    area = monitor.rcWork;
  }
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Example: area 0..1920 wide, window 800 wide: x = 0 + (1920 - 800) / 2 = 560.
  int x = area.left + (area.right - area.left - width) / 2;
  int y = area.top + (area.bottom - area.top - height) / 2;
  // Never off the screen's work area: the caption must stay reachable.
  const RECT& work = monitor.rcWork;
  // Right and bottom are clamped before left and top, so a window larger than the work area ends
  // at its left or top edge. Example: work 0..1280, width 1400: x becomes -120, then 0.
  if (x + width > work.right) x = work.right - width;
  if (y + height > work.bottom) y = work.bottom - height;
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowHandle DialogItem(WindowHandle dialog, int id) { return GetDlgItem(dialog, id); }
WindowHandle FocusWindow() { return GetFocus(); }
void FocusOn(WindowHandle window) { SetFocus(window); }
bool IsChildOrSelf(WindowHandle parent, WindowHandle window) {
  // A null window never counts, whatever the parent.
  return window != nullptr && (window == parent || IsChild(parent, window));
}
bool IsMinimised(WindowHandle window) { return IsIconic(window) != FALSE; }
bool IsEnabled(WindowHandle window) { return IsWindowEnabled(window) != FALSE; }
void EnableInput(WindowHandle window, bool enable) { EnableWindow(window, enable ? TRUE : FALSE); }
// GetActiveWindow answers for the calling thread's queue only.
bool IsActiveWindow(WindowHandle window) { return window != nullptr && GetActiveWindow() == window; }
void ActivateWindow(WindowHandle window) { SetActiveWindow(window); }
void ShowTopLevel(WindowHandle window, bool show) { ShowWindow(window, show ? SW_SHOW : SW_HIDE); }

PixelRect ClientRect(WindowHandle window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

int SystemMetric(int index) { return GetSystemMetrics(index); }

bool NoModifierKeyDown() {
  // GetKeyState is negative while a key is down, as the thread's message queue last saw it rather
  // than the keyboard now.
  return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

std::wstring WindowText(WindowHandle window) {
  const int length = GetWindowTextLengthW(window);
  // One unit more for the terminating NUL. The length asked for may exceed the text, so the string
  // is cut to what was copied; 0 copied gives an empty string.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

void SetText(WindowHandle window, const std::wstring& text) { SetWindowTextW(window, text.c_str()); }

void ValidateWhole(WindowHandle window) { ValidateRect(window, nullptr); }

void ListReset(WindowHandle list) { SendMessageW(list, LB_RESETCONTENT, 0, 0); }
int ListDelete(WindowHandle list, int index) {
  return static_cast<int>(SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0));
}
int ListCount(WindowHandle list) { return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); }
int ListSelection(WindowHandle list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }
int ListSelect(WindowHandle list, int index) {
  return static_cast<int>(SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0));
}

int ListInsert(WindowHandle list, int index, const std::wstring& text) {
  return static_cast<int>(SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(index),
                                       reinterpret_cast<LPARAM>(text.c_str())));
}

std::optional<std::wstring> ListItemText(WindowHandle list, int index) {
  // LB_ERR comes for an index outside the list.
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return std::nullopt;
  // One unit more for the NUL that LB_GETTEXT writes after the text.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  if (copied == LB_ERR) return std::nullopt;
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

// PBM_SETRANGE32 takes full int bounds, where PBM_SETRANGE holds only 16 bits each.
void ProgressRange(WindowHandle bar, int lower, int upper) { SendMessageW(bar, PBM_SETRANGE32, lower, upper); }
void ProgressPosition(WindowHandle bar, int position) {
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

bool HasSystemMenu(WindowHandle window) { return GetSystemMenu(window, FALSE) != nullptr; }

bool AppendToSystemMenu(WindowHandle window, unsigned flags, unsigned id, const std::wstring& text) {
  HMENU menu = GetSystemMenu(window, FALSE);
  if (menu == nullptr) return false;
  // A separator takes no text, so it gets a null pointer.
  return AppendMenuW(menu, flags, id, (flags & MF_SEPARATOR) ? nullptr : text.c_str()) != FALSE;
}

IconHandle ProgramIcon(unsigned id, bool small) {
  // The icon's size comes from the system metrics for the big or small slot. With LR_SHARED,
  // repeated loads give one handle, which must not be destroyed.
  const int cx = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
  const int cy = GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, LR_SHARED));
}

void SetWindowIcon(WindowHandle window, bool big, IconHandle icon) {
  SendMessageW(window, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

DeviceContext BeginWindowPaint(WindowHandle window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  // Only a paint that began is recorded; a null context leaves the table as it was.
  if (dc != nullptr) OpenPaints()[dc] = paint;
  return dc;
}

void EndWindowPaint(WindowHandle window, DeviceContext paint) {
  auto& paints = OpenPaints();
  const auto it = paints.find(paint);
  // An unknown context is ignored, so EndPaint never runs twice for one paint.
  if (it == paints.end()) return;
  EndPaint(window, &it->second);
  paints.erase(it);
}

bool DrawIconAt(DeviceContext paint, int x, int y, IconHandle icon) {
  // A null context or icon gives false without calling DrawIcon.
  return paint != nullptr && icon != nullptr && DrawIcon(paint, x, y, icon) != FALSE;
}

int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption, unsigned type) {
  return MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}
