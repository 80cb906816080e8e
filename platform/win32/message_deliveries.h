// Messages the dialog manager is handing to the program's dialogs right
// now. A handler that asks for default processing of such a message gets
// the dialog manager's, once it has returned: the window system only marks
// the wish here.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/message_map.h"
#include "platform/win32/api/window_api.h"

class CDialog;

class MessageDeliveries {
 public:
  // Hands message to dialog through its command tables. handled is false
  // when its handler asked for default processing.
  std::intptr_t Deliver(CDialog& dialog, WindowHandle window, const Message& message, bool& handled);
  // True when message is the one being handed to window right now (at any
  // depth): its default processing is then left to the dialog manager.
  bool LeaveToDialogManager(WindowHandle window, const Message& message);
  // The program painted window while a paint for it was being handed over.
  void Painted(WindowHandle window);

 private:
  struct Delivery {
    WindowHandle window;
    Message message;
    bool defaultWanted = false;
    bool painted = false;
  };
  std::vector<Delivery*> deliveries_;  // nested deliveries, innermost last
};
