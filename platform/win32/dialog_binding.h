// One running dialog on Win32: the dialog manager's procedure for its
// window, its modal loop's state, the messages the program posted to it,
// and the files that come to it from outside.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/cstring.h"
#include "framework/dialog_template.h"
#include "framework/message_map.h"
#include "platform/win32/api/dialog_manager_api.h"
#include "platform/win32/api/drop_target_api.h"
#include "platform/win32/api/window_api.h"
#include "platform/win32/message_deliveries.h"

class CDialog;
class CDropTarget;

// The system's icon for one of the program's icons: the same resource,
// loaded at the size of the slot.
IconHandle SystemIcon(HICON icon, bool small);

class DialogBinding : public DialogProcedure, private FileDropHandler {
 public:
  // windowMutex guards the window handle and the posted messages against
  // Post from other threads; the window's thread alone changes them.
  DialogBinding(CDialog& dialog, const DialogTemplate& dialogTemplate, WindowHandle owner,
                MessageDeliveries& deliveries, std::mutex& windowMutex);

  CDialog& Dialog() const { return dialog_; }
  WindowHandle Window() const { return window_; }

  // Shows the window unless the dialog hid itself, and runs its loop until
  // End. The result given there; IDCANCEL when the loop stopped without one
  // (its window was destroyed, or the program is quitting).
  int RunModal();
  void End(int result);
  void ShowByProgram(bool show);

  void StopTakingDrops() { drops_.reset(); }

  // Queues a posted message; its notice goes through the window's queue,
  // so posted messages keep their order among themselves and with the
  // system's. Called with windowMutex held.
  bool Post(const Message& message);

  bool OnDialogMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                       std::intptr_t& result) override;

 private:
  bool CanTake(const std::vector<std::wstring>& files) override;
  bool TakesDropsNow() override;
  void Take(std::vector<std::wstring> files) override;

  void HandActivationToOwner();
  void DeliverPosted(WindowHandle window);
  std::intptr_t Deliver(WindowHandle window, const Message& message, bool& handled);

  CDialog& dialog_;
  const DialogTemplate& template_;
  WindowHandle owner_;
  MessageDeliveries& deliveries_;
  std::mutex& windowMutex_;
  WindowHandle window_ = nullptr;
  bool looping_ = false;
  bool ended_ = false;
  bool hiddenByProgram_ = false;
  int result_ = IDCANCEL;
  std::deque<Message> posted_;  // guarded by windowMutex_
  CDropTarget* filesTarget_;    // the dialog, when it takes files from outside
  std::unique_ptr<FileDropRegistration> drops_;
};
