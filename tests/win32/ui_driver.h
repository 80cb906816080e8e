// Drives and inspects real windows of this process from a second thread, as
// a user and an accessibility tool would: finding windows, reading their
// classes, texts, styles and rectangles, clicking and answering boxes.
// Plain C++ types only, so that tests can include it next to the
// framework's headers (see platform/win32/CMakeLists.txt).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/api/window_api.h"

// Messages and keys the tests send, as the system numbers them.
inline constexpr unsigned kWmClose = 0x0010;
inline constexpr unsigned kWmQueryEndSession = 0x0011;
inline constexpr unsigned kWmKeyDown = 0x0100;
inline constexpr unsigned kVkReturn = 0x0D;
inline constexpr unsigned kVkEscape = 0x1B;
inline constexpr unsigned kVkF1 = 0x70;

// A u8 literal as the bytes the driver's UTF-8 texts are.
inline std::string Utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

// Waits until condition holds, polling; false after timeoutMs.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// A visible top-level window of this process whose caption is title
// (UTF-8), waited for; nullptr when none comes.
WindowHandle WaitForWindow(const std::string& title, int timeoutMs = 5000);
// A visible top-level window of this process with the given owner (nullptr:
// unowned) and class, other than the excluded one; nullptr when none comes.
WindowHandle WaitForOwnedDialog(WindowHandle owner, WindowHandle excluded = nullptr, int timeoutMs = 5000);
std::vector<WindowHandle> TopLevelWindows();
// A top-level window of this process with the given owner and caption,
// shown or hidden, waited for; nullptr when none comes.
WindowHandle WaitForOwnedWindow(WindowHandle owner, const std::string& title, int timeoutMs = 5000);
bool IsWindowAlive(WindowHandle window);
bool IsActive(WindowHandle window);  // the active window of its thread

std::string ClassOf(WindowHandle window);
std::string TextOf(WindowHandle window);  // UTF-8
void SetTextOf(WindowHandle window, const std::string& utf8);
std::uint32_t StyleOf(WindowHandle window);
std::uint32_t ExStyleOf(WindowHandle window);
// As the task bar does it.
void Minimise(WindowHandle window);
void Restore(WindowHandle window);
int IdOf(WindowHandle window);
WindowHandle OwnerOf(WindowHandle window);
bool IsVisible(WindowHandle window);
bool IsEnabledWindow(WindowHandle window);
bool IsMinimisedWindow(WindowHandle window);
std::vector<WindowHandle> ChildrenOf(WindowHandle window);  // direct children, in z (creation) order
// The window's rectangle on the screen, and the work area of its screen.
PixelRect ScreenRect(WindowHandle window);
PixelRect WorkAreaOf(WindowHandle window);
// The size of an icon the window answered with (WM_GETICON,
// WM_QUERYDRAGICON); 0 x 0 when it is no icon.
struct IconSize {
  int width = 0;
  int height = 0;
};
IconSize IconSizeOf(std::intptr_t icon);
// The font a dialog's controls are drawn in (WM_GETFONT), as it was asked
// of the system: face (UTF-8), height in pixels (negative: the height of
// the characters), weight, italic, charset.
struct FontRequest {
  std::string face;
  int height = 0;
  int weight = 0;
  bool italic = false;
  int charset = 0;
};
FontRequest DialogFontOf(WindowHandle dialog);
// A font of the point size as the screen's pixels per inch make it: the
// height the dialog manager asks for.
int CharacterHeightOfPoints(int pointSize);

// The child's rectangle in its parent's client coordinates.
PixelRect RectInParent(WindowHandle child);
// A rectangle in dialog units as the dialog manager maps it (MapDialogRect).
PixelRect DialogUnitsToPixels(WindowHandle dialog, int x, int y, int cx, int cy);

// The window with the keyboard focus in the thread that owns window.
WindowHandle FocusOf(WindowHandle window);

void Click(WindowHandle button);                         // posts BM_CLICK
void PostCommand(WindowHandle dialog, int id);           // WM_COMMAND, BN_CLICKED
void PostSysCommand(WindowHandle window, unsigned id);   // WM_SYSCOMMAND
// SendMessageW: a message answered by the window's thread.
std::intptr_t SendTo(WindowHandle window, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
void Repaint(WindowHandle window);                       // invalidates the whole window
void PostMessageTo(WindowHandle window, unsigned message, std::uintptr_t wParam);
// A real key press and release, through the system's input queue to the
// window with the keyboard focus, as from the keyboard.
bool PressKey(unsigned key);
int ListCountOf(WindowHandle list);

// A progress bar's range and position, as the bar reports them.
struct ProgressState {
  int lower = 0;
  int upper = 0;
  int position = 0;
  friend bool operator==(const ProgressState&, const ProgressState&) = default;
};
ProgressState ProgressOf(WindowHandle bar);
int ListSelectionOf(WindowHandle list);
void ListSelectItem(WindowHandle list, int index);
std::vector<std::string> ListTextsOf(WindowHandle list);

struct MenuItem {
  unsigned id;
  bool separator;
  std::string text;  // UTF-8
};
std::vector<MenuItem> SystemMenuOf(WindowHandle window);

// Closes every window of this process one step at a time (boxes first),
// until done() holds; for the end of a test, whatever state it left.
void CloseEverything(const std::function<bool()>& done);
