#include "platform/win32/focus_keeper.h"

FocusKeeper::FocusKeeper(WindowHandle owner) : owner_(owner), control_(FocusWindow()) {
  if (owner_ == nullptr || control_ == owner_ || !IsChildOrSelf(owner_, control_)) control_ = nullptr;
}

FocusKeeper::~FocusKeeper() {
  // Not when the window is no longer the one in front (the user went to
  // another program), nor when the control has gone.
  if (control_ != nullptr && IsActiveWindow(owner_) && IsEnabled(owner_) && IsChildOrSelf(owner_, control_)) {
    FocusOn(control_);
  }
}
