// What the window-system contract needs of each window system: a driver
// that runs a dialog on it and acts on the dialog as its user would, and
// lets the system run, with a bound, until what the user waits for has
// happened. One driver per window system (scripted, Qt, Win32).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/dialog_template.h"
#include "framework/wnd.h"

class WindowDriver {
 public:
  // The result a run gives when the script left the dialog open, and how
  // long after its script a run waits for the dialog to end before it
  // counts it as left open: far more than an ended loop needs.
  static constexpr int kLeftOpen = -2;
  static constexpr int kLeftOpenAfterMs = 5000;
  enum class Key { kEscape, kEnter };

  virtual ~WindowDriver() = default;

  // Runs the dialog modally (DoModal) on the test's thread, and script as
  // its user once its window is up; DoModal's result. On the scripted and
  // the Qt system the script runs inside the dialog's loop, on Win32 on a
  // thread of its own, as another program's input would come. The script
  // must see the dialog end: one it leaves open is a failure, ended with
  // kLeftOpen.
  virtual int Run(CDialog& dialog, const std::function<void()>& script) = 0;

  // The user's acts on the running dialog.
  virtual void Click(CDialog& dialog, int id) = 0;
  // The key goes to the control with the keyboard focus.
  virtual void Press(CDialog& dialog, Key key) = 0;
  // Puts the keyboard focus on a control, as clicking into it does.
  virtual void Focus(CDialog& dialog, int id) = 0;
  // The control of the dialog with the keyboard focus; 0 when the focus is
  // not in the dialog.
  virtual int FocusedControl(CDialog& dialog) = 0;
  // The close box in the window's title bar, which only an enabled window
  // takes.
  virtual void PressCloseBox(CDialog& dialog) = 0;
  // The desktop asks to close the window, whether it is enabled or not
  // (the panel's window list, the end of the session).
  virtual void RequestClose(CDialog& dialog) = 0;
  // Files dragged from a file manager and dropped on the dialog, also when
  // it answered the drag that it would not take them. True when it took
  // them: its answer to the drag, and at the drop.
  virtual bool DropFiles(CDialog& dialog, const std::vector<CString>& paths) = 0;
  // The next message box that opens is confirmed (OK) once whileUp, run
  // while it is up, is done.
  virtual void ConfirmNextBox(std::function<void()> whileUp) = 0;

  // The system ends the dialog's modal loop without a result, as it does
  // when the program is made to quit.
  virtual void StopLoop(CDialog& dialog) = 0;
  // Changes dialogTemplate, or the system, so that the next window made of
  // it cannot be created; false, with the reason, for a system that creates
  // every window it is given.
  virtual bool RefuseWindow(DialogTemplate& dialogTemplate, std::string& whyNot) = 0;

  // Lets the system run (the loop takes messages, timers fire) until
  // condition holds; false when it does not within bound.
  virtual bool WaitFor(const std::function<bool()>& condition,
                       std::chrono::milliseconds bound = std::chrono::seconds(10)) = 0;
  // Milliseconds on the clock the system's timers run by.
  virtual long long Now() = 0;
};

struct DriverKind {
  const char* name;
  std::function<std::unique_ptr<WindowDriver>()> make;
};
inline void PrintTo(const DriverKind& kind, std::ostream* out) { *out << kind.name; }

// The window systems of this build.
std::vector<DriverKind> WindowDrivers();

// The scripted window system's driver, in every build.
std::unique_ptr<WindowDriver> MakeScriptedDriver();
