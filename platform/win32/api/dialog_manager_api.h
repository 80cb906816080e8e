// The system's dialog manager as the window system drives it: dialogs made
// from in-memory templates, their modal loop, the program's own messages to
// them, and F1 as the loop sees it. Plain C++ types only: see the header rule
// in CMakeLists.txt.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win32/api/window_api.h"

// Receives the messages of a dialog the dialog manager runs.
class DialogProcedure {
 public:
  virtual ~DialogProcedure() = default;
  // True when the message was handled; result is then its value.
  virtual bool OnDialogMessage(WindowHandle dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                               std::intptr_t& result) = 0;
};

// Makes a dialog's window from an in-memory template through the dialog
// manager (CreateDialogIndirectParamW), which delivers WM_INITDIALOG before
// it returns; nullptr when it cannot be made. The window is shown only if
// the template has WS_VISIBLE.
WindowHandle CreateDialogWindow(const std::vector<std::uint16_t>& dialogTemplate, WindowHandle owner,
                                DialogProcedure& procedure);
// A dialog's modal loop, the dialog manager's way (message filter hooks,
// then IsDialogMessageW): runs until ended() holds, checked before each
// message, or until the window is gone. False when it stopped for WM_QUIT,
// which it puts back for the loop outside.
bool RunModalLoop(WindowHandle dialog, const std::function<bool()>& ended);
// Wakes the loop that waits for the window's thread's next message.
void WakeModalLoop(WindowHandle dialog);
void DestroyDialogWindow(WindowHandle dialog);

// The message that stands for a message the program posted (a message of
// this program's own, registered with the system).
unsigned PostedMessageId();
// The message that tells a dialog that it may now start taking drops
// (kAcceptDrops), once its window is up.
unsigned FilesMessageId();
inline constexpr std::uintptr_t kAcceptDrops = 1;

// F1 in the dialog manager's modal loops. The loop reads a key before the
// dialog manager does (WH_MSGFILTER), which is where help is looked for.
class HelpKeyListener {
 public:
  virtual ~HelpKeyListener() = default;
  // F1 without Shift, Ctrl or Alt, for window. True: taken, not passed on.
  virtual bool OnHelpKey(WindowHandle window) = 0;
};
// While a watch is on, this thread's dialog loops tell listener of F1.
class HelpKeyWatch {
 public:
  explicit HelpKeyWatch(HelpKeyListener& listener);
  ~HelpKeyWatch();
  HelpKeyWatch(const HelpKeyWatch&) = delete;
  HelpKeyWatch& operator=(const HelpKeyWatch&) = delete;

 private:
  void* hook_;
  HelpKeyListener* previous_;
};
