// The contract's user on the Win32 back end under Wine: the dialog runs on
// the test's thread while the script acts from a thread of its own, through
// the window's message queue, as input from the keyboard, the mouse and
// other programs comes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/win32/api/window_api.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/wide_text.h"
#include "tests/win32/ui_driver.h"
#include "tests/window_contract/contract_dialog.h"
#include "tests/window_contract/win32_user.h"
#include "tests/window_contract/window_driver.h"

namespace {

constexpr unsigned kWmNextDialogControl = 0x0028;

class Win32Driver final : public WindowDriver {
 public:
  Win32Driver() {
    StartUserInterface();
    AfxSetWindowSystem(&ws_);
  }
  ~Win32Driver() override { AfxSetWindowSystem(nullptr); }

  int Run(CDialog& dialog, const std::function<void()>& script) override {
    dialogThread_ = CurrentThread();
    window_ = nullptr;
    std::atomic<bool> done{false};
    std::thread user([&] {
      const std::string caption = Utf8(kContractCaption);
      WindowHandle window = nullptr;
      WaitUntil([&] { return done || (window = WaitForWindow(caption, 0)) != nullptr; }, kLeftOpenAfterMs);
      if (window == nullptr) {
        if (!done) ADD_FAILURE() << "the dialog's window did not come up";
        return;
      }
      window_ = window;
      script();
      if (!WaitUntil([&] { return done.load(); }, kLeftOpenAfterMs)) {
        ADD_FAILURE() << "the script left the dialog open";
        dialog.PostMessage(kContractEnd, static_cast<WPARAM>(kLeftOpen));
      }
    });
    const int result = dialog.DoModal();
    done = true;
    user.join();
    ForgetQuit();
    return result;
  }

  // A click: the button's press and release, through its window's queue.
  void Click(CDialog& /*dialog*/, int id) override { ::Click(DialogItem(window_, id)); }

  void Press(CDialog& /*dialog*/, Key key) override {
    WindowHandle focus = FocusOf(window_);
    if (focus == nullptr || !IsChildOrSelf(window_, focus)) focus = window_;
    PostMessageTo(focus, kWmKeyDown, key == Key::kEscape ? kVkEscape : kVkReturn);
  }

  // As the dialog manager moves the focus to a control the user goes to.
  void Focus(CDialog& /*dialog*/, int id) override {
    SendTo(window_, kWmNextDialogControl, reinterpret_cast<std::uintptr_t>(DialogItem(window_, id)), 1);
  }

  int FocusedControl(CDialog& /*dialog*/) override {
    WindowHandle focus = FocusOf(window_);
    return focus != nullptr && focus != window_ && IsChildOrSelf(window_, focus) ? IdOf(focus) : 0;
  }

  // The close box gives the window the system's close command, which the
  // system turns into WM_CLOSE; a request from the task bar is WM_CLOSE.
  void PressCloseBox(CDialog& /*dialog*/) override { PostSysCommand(window_, SC_CLOSE); }
  void RequestClose(CDialog& /*dialog*/) override { PostMessageTo(window_, kWmClose, 0); }

  bool DropFiles(CDialog& /*dialog*/, const std::vector<CString>& paths) override {
    // The window takes drags once it is up (DialogBinding::RunModal).
    if (!WaitUntil([&] { return DropsOnThisThread::TakesDrags(window_); })) {
      ADD_FAILURE() << "the window never took drags";
      return false;
    }
    std::vector<std::wstring> files;
    for (const CString& path : paths) files.push_back(ToWide(path.bytes()).value_or(L""));
    return DropsOnThisThread::Drop(window_, files);
  }

  void ConfirmNextBox(std::function<void()> whileUp) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    whileUp_ = std::move(whileUp);
    boxExpected_ = true;
  }

  // A program made to quit: WM_QUIT ends the loops of its thread.
  void StopLoop(CDialog& /*dialog*/) override { EXPECT_TRUE(QuitLoopsOf(dialogThread_)); }

  // A child window needs a parent, and the dialog has no owner to be one.
  bool RefuseWindow(DialogTemplate& dialogTemplate, std::string& /*whyNot*/) override {
    dialogTemplate.style = (dialogTemplate.style & ~WS_POPUP) | WS_CHILD;
    return true;
  }

  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) override {
    return WaitUntil(
        [&] {
          ConfirmBoxIfUp();
          return condition();
        },
        static_cast<int>(bound.count()));
  }

  long long Now() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

 private:
  // A message box over the dialog, or one without owner.
  WindowHandle BoxUp() const {
    for (WindowHandle window : TopLevelWindows()) {
      const WindowHandle owner = OwnerOf(window);
      if (window != window_ && ClassOf(window) == "#32770" && (owner == window_ || owner == nullptr)) return window;
    }
    return nullptr;
  }

  void ConfirmBoxIfUp() {
    std::function<void()> whileUp;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!boxExpected_) return;
    }
    WindowHandle box = BoxUp();
    if (box == nullptr) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      boxExpected_ = false;
      whileUp = std::exchange(whileUp_, {});
    }
    if (whileUp) whileUp();
    PostCommand(box, IDOK);
  }

  Win32WindowSystem ws_;
  DropsOnThisThread drops_;
  std::atomic<WindowHandle> window_{nullptr};
  std::uint32_t dialogThread_ = 0;
  std::mutex mutex_;
  std::function<void()> whileUp_;
  bool boxExpected_ = false;
};

}  // namespace

std::vector<DriverKind> WindowDrivers() {
  return {{"scripted", MakeScriptedDriver}, {"win32", [] { return std::unique_ptr<WindowDriver>(new Win32Driver); }}};
}
