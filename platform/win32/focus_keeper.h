// The focus inside a window that a box or dialog is about to cover.
#pragma once

#include "platform/win32/api/window_api.h"

// While a box or dialog over a window runs: the control of that window that
// had the focus gets it back afterwards. The system disables the owner of a
// box before it makes the box, which takes the focus from the control, so
// the dialog manager has none to give back when the owner is active again
// and puts it on the first control.
class FocusKeeper {
 public:
  explicit FocusKeeper(WindowHandle owner);
  ~FocusKeeper();
  FocusKeeper(const FocusKeeper&) = delete;
  FocusKeeper& operator=(const FocusKeeper&) = delete;

 private:
  WindowHandle owner_;
  WindowHandle control_;
};
