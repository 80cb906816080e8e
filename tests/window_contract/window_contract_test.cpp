// What every window system promises the framework (framework/window_system.h),
// written once and run against each of them: the scripted test double, the
// Qt back end, and the Win32 back end under Wine. A case reads as the user
// and the program see the system; each driver turns the user's acts into
// its system's own input.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/window_system.h"
#include "tests/support/temp_dir.h"
#include "tests/window_contract/contract_dialog.h"
#include "tests/window_contract/window_driver.h"

namespace {

using Events = std::vector<std::string>;
using Key = WindowDriver::Key;

bool Saw(const ContractDialog& dialog, const std::string& event, std::size_t times = 1) {
  const Events events = dialog.Events();
  return static_cast<std::size_t>(std::count(events.begin(), events.end(), event)) >= times;
}

class WindowContract : public ::testing::TestWithParam<DriverKind> {
 protected:
  void SetUp() override {
    InstallContractResources(ContractTemplate());
    driver_ = GetParam().make();
  }
  void TearDown() override { driver_.reset(); }

  WindowDriver& User() { return *driver_; }

 private:
  std::unique_ptr<WindowDriver> driver_;
};

// Each way a modal dialog can end, and what its loop gives for it: the
// value given to EndDialog; IDCANCEL for whatever ends it as its cancel
// button does, a loop that stops without a result included.
TEST_P(WindowContract, TheModalLoopGivesTheResultOfTheWayTheDialogEnded) {
  const struct {
    const char* how;
    std::function<void(WindowDriver&, ContractDialog&)> act;
    int result;
    Events events;
  } cases[] = {
      {"the OK button", [](WindowDriver& user, ContractDialog& d) { user.Click(d, IDOK); }, IDOK, {"ok"}},
      {"the Cancel button", [](WindowDriver& user, ContractDialog& d) { user.Click(d, IDCANCEL); }, IDCANCEL,
       {"cancel"}},
      {"Escape", [](WindowDriver& user, ContractDialog& d) { user.Press(d, Key::kEscape); }, IDCANCEL, {"cancel"}},
      {"Enter in an edit box presses the default button",
       [](WindowDriver& user, ContractDialog& d) {
         user.Focus(d, IDC_CONTRACT_NOTE);
         user.Press(d, Key::kEnter);
       },
       kApplied, {"applied"}},
      {"Enter on a push button presses that button",
       [](WindowDriver& user, ContractDialog& d) {
         user.Focus(d, IDCANCEL);
         user.Press(d, Key::kEnter);
       },
       IDCANCEL, {"cancel"}},
      {"EndDialog with a value of the program's own",
       [](WindowDriver&, ContractDialog& d) { d.PostMessage(kContractEnd, 42); }, 42, {}},
      {"the close box, which reaches the dialog as a close request",
       [](WindowDriver& user, ContractDialog& d) { user.PressCloseBox(d); }, IDCANCEL, {"close", "cancel"}},
      {"a loop that stops without a result",
       [](WindowDriver& user, ContractDialog& d) { user.StopLoop(d); }, IDCANCEL, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.how);
    ContractDialog dlg;
    const int result = User().Run(dlg, [&] { row.act(User(), dlg); });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(dlg.Events(), row.events);
  }
}

// A request to close the window that comes while a box of the dialog's own
// is up still reaches the dialog, which leaves it alone: a disabled window
// does not end.
TEST_P(WindowContract, ACloseRequestWhileABoxIsUpReachesTheDialogAndLeavesItOpen) {
  ContractDialog dlg;
  const int result = User().Run(dlg, [&] {
    User().ConfirmNextBox([&] {
      User().RequestClose(dlg);
      EXPECT_TRUE(User().WaitFor([&] { return Saw(dlg, "close"); }));
    });
    User().Click(dlg, IDC_CONTRACT_ASK);
    ASSERT_TRUE(User().WaitFor([&] { return Saw(dlg, "box"); }));
    User().Press(dlg, Key::kEscape);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dlg.Events(), (Events{"close", "box", "cancel"}));
}

// Posts from another thread arrive in the order posted, on the dialog's own
// thread, also through the loop of a box that one of them opened. There is
// nobody to post to before the window is made or after it has gone, and a
// post the window did not take before it went never reaches a dialog after
// it, not even one in the same place.
TEST_P(WindowContract, PostedMessagesArriveInOrderOnTheDialogsThreadAlsoThroughABoxsLoop) {
  constexpr WPARAM kCount = 300;
  constexpr WPARAM kLate = 100000;
  std::optional<ContractDialog> dlg(std::in_place);
  EXPECT_FALSE(dlg->PostMessage(kContractPost, 0)) << "no window yet";
  dlg->onPosted = [](ContractDialog& d, WPARAM what, LPARAM) {
    if (what != 0) return;
    d.MessageBox("The first post", u8"Window contract", MB_OK);
    d.Note("box");
    d.PostMessage(kContractPost, kLate);
    d.EndDialog(IDOK);
  };
  std::atomic<bool> allPosted{true};
  std::thread poster;
  const int result = User().Run(*dlg, [&] {
    User().ConfirmNextBox([&] {
      // The rest come while the box is up.
      EXPECT_TRUE(User().WaitFor([&] { return dlg->Posts().size() >= kCount; }));
    });
    poster = std::thread([&] {
      for (WPARAM i = 0; i < kCount; ++i) {
        if (!dlg->PostMessage(kContractPost, i, static_cast<LPARAM>(i) * 3)) allPosted = false;
      }
    });
    EXPECT_TRUE(User().WaitFor([&] { return Saw(*dlg, "box"); }));
  });
  poster.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(allPosted);
  std::vector<std::pair<WPARAM, LPARAM>> expected;
  for (WPARAM i = 0; i < kCount; ++i) expected.emplace_back(i, static_cast<LPARAM>(i) * 3);
  std::vector<std::pair<WPARAM, LPARAM>> posts = dlg->Posts();
  // The late post may come while a loop still runs before the window goes.
  if (posts.size() == kCount + 1 && posts.back().first == kLate) posts.pop_back();
  EXPECT_EQ(posts, expected);
  EXPECT_TRUE(dlg->PostsOnItsThread());
  EXPECT_FALSE(dlg->PostMessage(kContractPost, 0)) << "the window is gone";

  dlg.emplace();
  EXPECT_EQ(User().Run(*dlg,
                       [&] {
                         dlg->PostMessage(kContractPost, 1);
                         EXPECT_TRUE(User().WaitFor([&] { return !dlg->Posts().empty(); }));
                         User().Press(*dlg, Key::kEscape);
                       }),
            IDCANCEL);
  EXPECT_EQ(dlg->Posts(), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}}));
}

// A timer ticks with its id, the first time after its interval, until it
// is killed, also by its own handler. Were the killed one still running,
// it would tick again long before the second one's first tick.
TEST_P(WindowContract, ATimerTicksWithItsIdUntilKilledAlsoFromItsOwnHandler) {
  ContractDialog dlg;
  long long started = 0;
  long long lastTick = 0;
  dlg.onInit = [&](ContractDialog& d) {
    started = User().Now();
    d.SetTimer(7, 20);
  };
  dlg.onTimer = [&](ContractDialog& d, UINT id) {
    const std::vector<UINT> ticks = d.Ticks();
    if (id == 7 && ticks.size() == 3) {
      d.KillTimer(7);
      d.SetTimer(9, 150);
    } else if (id == 9) {
      d.KillTimer(9);
      lastTick = User().Now();
      d.EndDialog(IDOK);
    }
  };
  const int result = User().Run(dlg, [&] { EXPECT_TRUE(User().WaitFor([&] { return dlg.Ticks().size() >= 4; })); });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.Ticks(), (std::vector<UINT>{7, 7, 7, 9}));
  // 3 x 20 + 150 ms, less the 5 % a coarse timer (Qt's) may come early.
  EXPECT_GE(lastTick - started, (3 * 20 + 150) * 95 / 100);
}

// Setting a running timer's id again starts it afresh with the new
// interval; a killed id can be set again, also inside its own handler.
TEST_P(WindowContract, ATimerSetAgainStartsAfreshAndAKilledOneStartsAgain) {
  ContractDialog dlg;
  dlg.onInit = [](ContractDialog& d) {
    d.SetTimer(5, 60 * 60 * 1000);
    d.SetTimer(5, 20);
  };
  dlg.onTimer = [](ContractDialog& d, UINT id) {
    d.KillTimer(id);
    if (d.Ticks().size() == 1) {
      d.SetTimer(id, 20);
    } else {
      d.EndDialog(IDOK);
    }
  };
  const int result = User().Run(dlg, [&] { EXPECT_TRUE(User().WaitFor([&] { return dlg.Ticks().size() >= 2; })); });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.Ticks(), (std::vector<UINT>{5, 5}));
}

// Files dropped on the dialog reach it in the order dropped, when every one
// of them can be listed, and never while a box of its own keeps it
// disabled; a box without owner leaves it open to drops.
TEST_P(WindowContract, DropsAreTakenWhileTheDialogIsUsableAndRefusedWhileABoxIsOverIt) {
  const TempDir tmp;
  WriteFile(tmp / "a.txt", "a");
  WriteFile(tmp / "b.txt", "b");
  std::filesystem::create_directory(tmp / "sub");
  const CString a((tmp / "a.txt").string());
  const CString b((tmp / "b.txt").string());
  const CString folder((tmp / "sub").string());
  ContractDialog dlg;
  User().Run(dlg, [&] {
    EXPECT_TRUE(User().DropFiles(dlg, {b, a}));
    ASSERT_TRUE(User().WaitFor([&] { return dlg.Drops().size() == 1; }));
    EXPECT_FALSE(User().DropFiles(dlg, {a, folder})) << "a folder is no file to list";

    User().ConfirmNextBox([&] { EXPECT_FALSE(User().DropFiles(dlg, {a})) << "taken while disabled"; });
    User().Click(dlg, IDC_CONTRACT_ASK);
    ASSERT_TRUE(User().WaitFor([&] { return Saw(dlg, "box"); }));

    User().ConfirmNextBox([&] {
      EXPECT_TRUE(User().DropFiles(dlg, {b}));
      EXPECT_TRUE(User().WaitFor([&] { return dlg.Drops().size() == 2; }));
    });
    User().Click(dlg, IDC_CONTRACT_ASK_UNOWNED);
    ASSERT_TRUE(User().WaitFor([&] { return Saw(dlg, "box", 2); }));
    User().Press(dlg, Key::kEscape);
  });
  EXPECT_EQ(dlg.Drops(), (std::vector<std::vector<CString>>{{b, a}, {b}}));
}

// A box the program shows over the dialog takes the keyboard focus while it
// is up; once it closes, the focus is on the dialog's control that had it.
// Under Wine its dialog manager puts the focus back of its own accord
// (tests/win32/e2e's keyboard test proves that the back end does it too);
// the scripted double has no box to take the focus, and keeps it where the
// user left it.
TEST_P(WindowContract, TheFocusComesBackToItsControlWhenABoxOverTheDialogCloses) {
  enum : WPARAM { kShowBox = 1, kWhereIsTheFocus };
  ContractDialog dlg;
  dlg.onPosted = [](ContractDialog& d, WPARAM what, LPARAM) {
    if (what == kShowBox) {
      d.MessageBox("The copy is done", u8"Window contract", MB_OK);
      d.Note("box");
    } else if (what == kWhereIsTheFocus) {
      d.Note(AfxGetWindowSystem().GetFocusDialog() == &d ? "focus in the dialog" : "focus elsewhere");
    }
  };
  const int result = User().Run(dlg, [&] {
    User().Focus(dlg, IDC_CONTRACT_NOTE);
    ASSERT_TRUE(User().WaitFor([&] { return User().FocusedControl(dlg) == IDC_CONTRACT_NOTE; }));
    User().ConfirmNextBox({});
    dlg.PostMessage(kContractPost, kShowBox);
    ASSERT_TRUE(User().WaitFor([&] { return Saw(dlg, "box"); }));
    EXPECT_TRUE(User().WaitFor([&] { return User().FocusedControl(dlg) == IDC_CONTRACT_NOTE; }))
        << "the focus is on control " << User().FocusedControl(dlg);
    dlg.PostMessage(kContractPost, kWhereIsTheFocus);
    ASSERT_TRUE(User().WaitFor([&] { return dlg.Events().size() == 2; }));
    User().Press(dlg, Key::kEscape);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dlg.Events(), (Events{"box", "focus in the dialog", "cancel"}));
}

// A dialog the program has no template for is never made: no window, -1.
TEST_P(WindowContract, ADialogWithoutATemplateGivesMinusOne) {
  ContractDialog dlg(IDD_CONTRACT_MISSING);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(dlg.Events().empty());
  EXPECT_FALSE(dlg.PostMessage(kContractPost, 0));
}

// A window the system cannot make: -1, the dialog hears nothing, and the
// next dialog runs as ever.
TEST_P(WindowContract, AWindowTheSystemCannotMakeGivesMinusOne) {
  DialogTemplate refused = ContractTemplate();
  std::string whyNot;
  if (!User().RefuseWindow(refused, whyNot)) GTEST_SKIP() << whyNot;
  InstallContractResources(refused);
  ContractDialog dlg(IDD_CONTRACT_REFUSED);
  dlg.onInit = [](ContractDialog& d) { d.Note("init"); };
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(dlg.Events().empty());

  ContractDialog next;
  EXPECT_EQ(User().Run(next, [&] { User().Press(next, Key::kEscape); }), IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Systems, WindowContract, ::testing::ValuesIn(WindowDrivers()),
                         [](const ::testing::TestParamInfo<DriverKind>& info) { return std::string(info.param.name); });

}  // namespace
