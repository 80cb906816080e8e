/*
 * Keeps a stack of deliveries in progress, so a handler running inside SendMessage can mark the
 * one it belongs to; Deliver reads the marks once the dialog returns.
 */
#include "platform/win32/message_deliveries.h"

#include "framework/wnd.h"

std::intptr_t MessageDeliveries::Deliver(CDialog& dialog, WindowHandle window, const Message& message,
                                         bool& handled) {
  Delivery delivery{window, message};
  // The stack holds the local's address, so it is popped before Deliver returns.
  deliveries_.push_back(&delivery);
  const LRESULT result = dialog.SendMessage(message.message, message.wParam, message.lParam);
  deliveries_.pop_back();
  // A paint nobody drew and nobody handed on would come back at once.
  if (message.message == WM_PAINT && !delivery.painted && !delivery.defaultWanted) ValidateWhole(window);
  handled = !delivery.defaultWanted;
  return result;
}

bool MessageDeliveries::LeaveToDialogManager(WindowHandle window, const Message& message) {
  // Innermost first, so a nested identical message is marked, not the outer one.
  for (auto it = deliveries_.rbegin(); it != deliveries_.rend(); ++it) {
    Delivery& delivery = **it;
    if (delivery.window == window && delivery.message.message == message.message &&
        delivery.message.wParam == message.wParam && delivery.message.lParam == message.lParam) {
      delivery.defaultWanted = true;
      return true;
    }
  }
  return false;
}

void MessageDeliveries::Painted(WindowHandle window) {
  // Marks every paint for window on the stack.
  for (Delivery* delivery : deliveries_) {
    if (delivery->window == window && delivery->message.message == WM_PAINT) delivery->painted = true;
  }
}
