// The Win32 backend's hidden modal dialogs, progress bars and close requests
// under Wine, and the copy's progress window (template 103) over the real
// main dialog. Posted messages and timers, which every window system must
// handle alike, are the window-system contract's (tests/window_contract/).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/copy_progress_dlg.h"
#include "framework/resources.h"
#include "framework/services.h"
#include "res/resource.h"
#include "tests/support/system_override.h"
#include "tests/support/temp_dir.h"
#include "tests/win32/template_check.h"
#include "tests/win32/win32_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kProbe = WM_APP + 40;

// A dialog whose parts the test fills in: what it does as it starts, with
// the messages it is posted, and with its timers.
class ProbeDlg : public CDialog {
 public:
  ProbeDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
  const MessageMapBase& GetMessageMap() const override { return messageMap; }
  static const MessageMap<ProbeDlg> messageMap;

  std::function<void(ProbeDlg&)> onInit;
  std::function<void(ProbeDlg&, UINT wParam, LPARAM lParam)> onPosted;
  std::function<void(ProbeDlg&, UINT id)> onTimer;
  // Its window, for the test's other thread.
  std::atomic<WindowHandle> window{nullptr};

  CProgressCtrl* Bar() { return static_cast<CProgressCtrl*>(GetDlgItem(IDC_COPY_BAR)); }

 protected:
  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    window = static_cast<Win32WindowSystem&>(AfxGetWindowSystem()).HandleOf(this);
    if (onInit) onInit(*this);
    return true;
  }
  void OnProbe(UINT wParam, LPARAM lParam) {
    if (onPosted) onPosted(*this, wParam, lParam);
  }
  void OnTimerTick(UINT id, LPARAM /*lParam*/) {
    if (onTimer) onTimer(*this, id);
  }
};

const MessageMap<ProbeDlg> ProbeDlg::messageMap{
    &CDialog::messageMap,
    OnTimerEntry(&ProbeDlg::OnTimerTick),
    OnMessageEntry(kProbe, &ProbeDlg::OnProbe),
};

class Win32Backend : public Win32MainDialog {};

// An outer dialog opens the probe over itself; the probe hides itself as it
// starts, and the test's other thread tells it what to do next.
TEST_F(Win32Backend, AHiddenDialogStaysHiddenAndModalUntilItShowsItselfAndItsBarClamps) {
  enum : UINT { kOpen, kShow, kPosition, kEnd };
  ProbeDlg outer(IDD_ABOUTBOX, nullptr);
  ProbeDlg inner(IDD_COPY_PROGRESS, &outer);
  outer.onInit = [](ProbeDlg& dlg) { dlg.PostMessage(kProbe, kOpen); };
  outer.onPosted = [&](ProbeDlg& dlg, UINT what, LPARAM) {
    if (what == kOpen) {
      EXPECT_EQ(inner.DoModal(), IDOK);
    }
    dlg.EndDialog(IDOK);
  };
  inner.onInit = [](ProbeDlg& dlg) {
    dlg.Bar()->SetRange32(0, 1000);
    dlg.Bar()->SetPos(250);
    dlg.ShowWindow(SW_HIDE);
  };
  inner.onPosted = [](ProbeDlg& dlg, UINT what, LPARAM lParam) {
    if (what == kShow) dlg.ShowWindow(SW_SHOW);
    if (what == kPosition) dlg.Bar()->SetPos(static_cast<int>(lParam));
    if (what == kEnd) dlg.EndDialog(IDOK);
  };
  std::thread driver([&] {
    ASSERT_TRUE(WaitUntil([&] { return inner.window.load() != nullptr; }));
    WindowHandle over = outer.window;
    WindowHandle window = inner.window;
    EXPECT_EQ(OwnerOf(window), over);
    // Its loop runs meanwhile: it stays hidden, and its owner disabled.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(IsVisible(window));
    EXPECT_FALSE(IsEnabledWindow(over));
    EXPECT_TRUE(IsVisible(over));
    // Keys go to the window the user sees, where they do nothing.
    EXPECT_FALSE(IsActive(window));

    EXPECT_TRUE(ws.PostMessage(inner, kProbe, kShow, 0));
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(window); }));
    EXPECT_TRUE(WaitUntil([&] { return IsActive(window); }));
    EXPECT_FALSE(IsEnabledWindow(over));
    ExpectControlsOf(window, *FindDialogTemplate(IDD_COPY_PROGRESS));
    WindowHandle bar = DialogItem(window, IDC_COPY_BAR);
    EXPECT_EQ(ProgressOf(bar), (ProgressState{0, 1000, 250}));
    const struct {
      int set;
      int shown;
    } positions[] = {{999, 999}, {5000, 1000}, {-5, 0}};
    for (const auto& row : positions) {
      ws.PostMessage(inner, kProbe, kPosition, row.set);
      EXPECT_TRUE(WaitUntil([&] { return ProgressOf(bar).position == row.shown; })) << row.set;
    }

    EXPECT_TRUE(ws.PostMessage(inner, kProbe, kEnd, 0));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowAlive(window); }));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowAlive(over); }));
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  driver.join();
}

TEST_F(Win32Backend, AHiddenDialogThatEndsBeforeShowingItselfNeverAppears) {
  ProbeDlg outer(IDD_ABOUTBOX, nullptr);
  ProbeDlg inner(IDD_COPY_PROGRESS, &outer);
  std::atomic<bool> everVisible{false};
  outer.onInit = [](ProbeDlg& dlg) { dlg.PostMessage(kProbe); };
  outer.onPosted = [&](ProbeDlg& dlg, UINT, LPARAM) {
    EXPECT_EQ(inner.DoModal(), IDCANCEL);
    EXPECT_TRUE(IsEnabledWindow(dlg.window));
    dlg.EndDialog(IDOK);
  };
  inner.onInit = [](ProbeDlg& dlg) {
    dlg.ShowWindow(SW_HIDE);
    dlg.SetTimer(1, 200);
  };
  inner.onTimer = [&](ProbeDlg& dlg, UINT) {
    everVisible = everVisible || IsVisible(dlg.window);
    dlg.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_FALSE(everVisible);
}

// The real copy, held at its first report with part of the file written,
// until the progress window cancels it.
class HeldCopy : public SystemOverride {
 public:
  DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists,
                 CopyProgress* progress) override {
    Hold hold(*this, progress);
    return system_.CopyFile(source, destination, failIfExists, progress ? &hold : nullptr);
  }

  bool Held() const { return held_; }

 private:
  class Hold : public CopyProgress {
   public:
    Hold(HeldCopy& owner, CopyProgress* inner) : owner_(owner), inner_(*inner) {}
    bool OnProgress(std::uint64_t done, std::uint64_t total) override {
      if (done == 0 || done == total) return inner_.OnProgress(done, total);
      owner_.held_ = true;
      // Never longer than a test may take, whatever went wrong.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (std::chrono::steady_clock::now() < end) {
        if (!inner_.OnProgress(done, total)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      return true;
    }

   private:
    HeldCopy& owner_;
    CopyProgress& inner_;
  };

  std::atomic<bool> held_{false};
};

class Win32CopyProgress : public Win32MainDialog {
 protected:
  void SetUp() override {
    Win32MainDialog::SetUp();
    fs::create_directory(tmp / "out");
    WriteFile(tmp / "a.txt", std::string(1 << 20, 'x'));
    ws.chosenFolder = CString((tmp / "out").string());
  }

  // Starts the run of a.txt into out, and waits for the progress window.
  WindowHandle StartCopy(WindowHandle main) {
    AddFileThroughDialog(main, (tmp / "a.txt").string());
    SetTextOf(DialogItem(main, IDC_EXT_EDIT), "doc");
    Click(DialogItem(main, IDC_CONVERT));
    // Hidden for its first half second, then shown.
    return WaitForWindow(Utf8(u8"コピー中"));
  }

  bool OutIsEmpty() const { return fs::is_empty(tmp / "out"); }

  TempDir tmp;
  HeldCopy copy;
};

TEST_F(Win32CopyProgress, TheWindowComesOverTheDisabledMainDialogAndItsCancelLeavesTheDestinationAsItWas) {
  const struct {
    const char* what;
    std::function<void(WindowHandle progress)> cancel;
  } cases[] = {
      {"the cancel button", [](WindowHandle progress) { Click(DialogItem(progress, IDCANCEL)); }},
      {"Escape",
       [](WindowHandle progress) { PostMessageTo(DialogItem(progress, IDCANCEL), kWmKeyDown, kVkEscape); }},
      {"the close box", [](WindowHandle progress) { PostSysCommand(progress, SC_CLOSE); }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    Run([&](WindowHandle main) {
      WindowHandle progress = StartCopy(main);
      ASSERT_NE(progress, nullptr) << "no progress window";
      EXPECT_TRUE(copy.Held());
      EXPECT_EQ(OwnerOf(progress), main);
      EXPECT_FALSE(IsEnabledWindow(main));
      EXPECT_EQ(TextOf(DialogItem(progress, IDC_COPY_FILE)), "a.txt");
      EXPECT_EQ(ProgressOf(DialogItem(progress, IDC_COPY_BAR)).upper, 1000);
      EXPECT_TRUE(WaitUntil([&] { return ProgressOf(DialogItem(progress, IDC_COPY_BAR)).position == 250; }));

      row.cancel(progress);
      EXPECT_TRUE(WaitUntil([&] { return !IsWindowAlive(progress) && IsEnabledWindow(main); }));
      EXPECT_TRUE(WaitUntil([&] { return IsActive(main); }));
      // No word of a completed copy, and the entry stays for another try.
      EXPECT_EQ(WaitForOwnedDialog(main, nullptr, 300), nullptr);
      EXPECT_EQ(ListTextsOf(DialogItem(main, IDC_FILE_LIST)), std::vector<std::string>{(tmp / "a.txt").string()});
    });
    EXPECT_TRUE(OutIsEmpty()) << "neither the copy nor its temporary file may stay";
  }
}

TEST_F(Win32CopyProgress, ACloseRequestToTheDisabledMainDialogCancelsTheCopyThenEndsTheProgram) {
  const struct {
    const char* what;
    unsigned message;
  } cases[] = {
      {"the task bar's close", kWmClose},
      {"the end of the session", kWmQueryEndSession},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    std::atomic<bool> closedByItself{false};
    const int result = Run([&](WindowHandle main) {
      WindowHandle progress = StartCopy(main);
      ASSERT_NE(progress, nullptr) << "no progress window";
      ASSERT_FALSE(IsEnabledWindow(main));
      PostMessageTo(main, row.message, 0);
      EXPECT_TRUE(WaitUntil([&] { return !IsWindowAlive(progress); }));
      closedByItself = WaitUntil([&] { return !IsWindowAlive(main); });
    });
    EXPECT_TRUE(closedByItself) << "the main dialog waited for more than the copy";
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(OutIsEmpty());
  }
}

}  // namespace
