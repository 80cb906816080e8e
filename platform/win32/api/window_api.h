// Windows, controls, menus, painting and icons of the system, one
// thin call each. Plain C++ types only: see the header rule in
// CMakeLists.txt. HWND__*, HICON__* and HDC__* are what <windows.h> calls
// HWND, HICON and HDC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct HWND__;
struct HICON__;
struct HDC__;
using WindowHandle = HWND__*;
using IconHandle = HICON__*;
using DeviceContext = HDC__*;

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Start-up of the user interface: the common controls' classes. OLE, which
// only the folder chooser and drops need, is started on first use.
void StartUserInterface();

// PostMessageW: false when the window is gone or its queue is full.
bool PostToWindow(WindowHandle window, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
void StartTimer(WindowHandle window, unsigned id, unsigned elapseMs);
void StopTimer(WindowHandle window, unsigned id);

// The window's own default handling, bypassing its dialog procedure.
std::intptr_t DefaultWindowProcedure(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                     std::intptr_t lParam);
// Centres the window over its owner, or in the work area of its screen.
void CentreWindow(WindowHandle window, WindowHandle owner);

WindowHandle DialogItem(WindowHandle dialog, int id);
WindowHandle FocusWindow();
// Gives the keyboard focus to the window (SetFocus).
void FocusOn(WindowHandle window);
bool IsChildOrSelf(WindowHandle parent, WindowHandle window);
bool IsMinimised(WindowHandle window);
bool IsEnabled(WindowHandle window);
void EnableInput(WindowHandle window, bool enable);
bool IsActiveWindow(WindowHandle window);
void ActivateWindow(WindowHandle window);
// Shows (and activates) or hides a top-level window.
void ShowTopLevel(WindowHandle window, bool show);
PixelRect ClientRect(WindowHandle window);
int SystemMetric(int index);
// True when F1 came without Shift, Ctrl or Alt.
bool NoModifierKeyDown();
std::wstring WindowText(WindowHandle window);
void SetText(WindowHandle window, const std::wstring& text);
// Marks the window's face as painted, for a paint nobody drew.
void ValidateWhole(WindowHandle window);

// List boxes: LB_ERR (-1) where the message gives it.
void ListReset(WindowHandle list);
int ListInsert(WindowHandle list, int index, const std::wstring& text);
int ListDelete(WindowHandle list, int index);
int ListCount(WindowHandle list);
int ListSelection(WindowHandle list);
int ListSelect(WindowHandle list, int index);
std::optional<std::wstring> ListItemText(WindowHandle list, int index);

// Progress bars (msctls_progress32).
void ProgressRange(WindowHandle bar, int lower, int upper);
void ProgressPosition(WindowHandle bar, int position);

// The system menu (GetSystemMenu without revert); false when there is none.
bool HasSystemMenu(WindowHandle window);
bool AppendToSystemMenu(WindowHandle window, unsigned flags, unsigned id, const std::wstring& text);

// Icons from the program's resources, shared: never freed. size 0 takes
// the system's size for the slot.
IconHandle ProgramIcon(unsigned id, bool small);
void SetWindowIcon(WindowHandle window, bool big, IconHandle icon);

DeviceContext BeginWindowPaint(WindowHandle window);
void EndWindowPaint(WindowHandle window, DeviceContext paint);
bool DrawIconAt(DeviceContext paint, int x, int y, IconHandle icon);

int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption, unsigned type);
