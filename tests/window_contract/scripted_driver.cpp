// The contract's user on the scripted window system: every act is a call
// into the double, and time is the double's own clock.
#include <gtest/gtest.h>

#include "tests/support/scripted_window_system.h"
#include "tests/window_contract/window_driver.h"

namespace {

class ScriptedDriver final : public WindowDriver {
 public:
  int Run(CDialog& dialog, const std::function<void()>& script) override {
    ws_.ScriptDialog([this, script](CDialog& running) {
      script();
      // The loop runs on after the script, as a real one does.
      const auto ended = [&] { return ws_.Window(running).endResult || ws_.Window(running).loopStopped; };
      if (!WaitFor(ended, std::chrono::milliseconds(kLeftOpenAfterMs))) {
        ADD_FAILURE() << "the script left the dialog open";
        ws_.EndModalLoop(running, kLeftOpen);
      }
    });
    return dialog.DoModal();
  }

  void Click(CDialog& dialog, int id) override { ws_.Click(dialog, id); }

  void Press(CDialog& dialog, Key key) override {
    if (key == Key::kEscape) {
      ws_.PressEscape(dialog);
    } else {
      ws_.PressEnter(dialog);
    }
  }

  void Focus(CDialog& dialog, int id) override { ws_.Focus(dialog, id); }

  // The double keeps the focus as a control of the innermost dialog: no
  // box takes it, so it is where the user left it.
  int FocusedControl(CDialog& dialog) override {
    return ws_.GetFocusDialog() == &dialog ? ws_.Window(dialog).focusId : 0;
  }

  // The double has no title bar: the close box is the request it makes.
  void PressCloseBox(CDialog& dialog) override { ws_.CloseRequest(dialog); }
  void RequestClose(CDialog& dialog) override { ws_.CloseRequest(dialog); }

  bool DropFiles(CDialog& dialog, const std::vector<CString>& paths) override { return ws_.DropFiles(dialog, paths); }

  void ConfirmNextBox(std::function<void()> whileUp) override {
    ws_.AnswerMessageBox([whileUp](const ScriptedWindowSystem::MessageBoxCall&) {
      if (whileUp) whileUp();
      return IDOK;
    });
  }

  void StopLoop(CDialog& dialog) override { ws_.StopLoop(dialog); }

  bool RefuseWindow(DialogTemplate& /*dialogTemplate*/, std::string& /*whyNot*/) override {
    ws_.RefuseNextWindow();
    return true;
  }

  // Time passes a millisecond a step while the loop delivers what was
  // posted; once the bound has passed on the double's clock, only another
  // thread's posts can still change anything, and they are waited for on
  // the real one.
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) override {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    const long long end = ws_.Now() + bound.count();
    while (!condition()) {
      if (ws_.Now() < end) {
        ws_.DeliverPosted();
        if (condition()) break;
        ws_.AdvanceTime(1);
      } else if (std::chrono::steady_clock::now() >= deadline) {
        return false;
      } else {
        ws_.DeliverPosted(std::chrono::milliseconds(10));
      }
    }
    return true;
  }

  long long Now() override { return ws_.Now(); }

 private:
  ScriptedWindowSystem ws_;
};

}  // namespace

std::unique_ptr<WindowDriver> MakeScriptedDriver() { return std::make_unique<ScriptedDriver>(); }
