// The copy's progress window in a conversion run, with a copy the test holds
// midway: when the window appears, what it shows, what the main dialog does
// meanwhile, cancelling, and ending the program during a copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/convert_texts.h"
#include "app/copy_progress_dlg.h"
#include "convert/copy_progress_texts.h"
#include "tests/support/held_copy.h"
#include "tests/support/main_dialog_fixture.h"
#include "tests/support/scoped_language.h"

namespace {

using Hold = HeldCopy::Hold;

// The chosen folder: a full path of the platform the tests run on.
const char* const kOut = kNativePathStyle == PathStyle::kPosix ? "/out" : "C:\\out";
std::string InOut(const std::string& name) { return kOut + std::string(1, PathSeparator(kNativePathStyle)) + name; }
// A listed file, as the open-file dialog gives it.
std::string InSrc(const std::string& name) {
  return kNativePathStyle == PathStyle::kPosix ? "/src/" + name + ".doc" : "C:\\src\\" + name + ".doc";
}

class CopyProgressWindow : public MainDialogFixture {
 protected:
  void AddFiles(std::initializer_list<const char*> names) {
    for (const char* name : names) AddFile(InSrc(name));
  }
  std::vector<CString> Expect(std::initializer_list<const char*> names) {
    std::vector<CString> files;
    for (const char* name : names) files.push_back(CString(InSrc(name)));
    return files;
  }
  std::vector<CString> Completed() {
    std::vector<CString> texts;
    for (const auto& box : ws.messageBoxes) {
      if (box.caption != OverwriteCaption()) texts.push_back(box.text);
    }
    return texts;
  }
  int ProgressWindows() {
    return static_cast<int>(std::count_if(ws.modalDialogs.begin(), ws.modalDialogs.end(),
                                          [](const auto& call) { return call.templateId == IDD_COPY_PROGRESS; }));
  }
  // While the held copy runs: the script for its progress window, which
  // comes after `before` others.
  void WhileHeld(const std::function<void(CDialog& progress)>& script, int before = 0) {
    for (int i = 0; i < before; ++i) ws.ScriptDialog([](CDialog&) {});
    ws.ScriptDialog([this, script](CDialog& progress) {
      ASSERT_TRUE(copy.WaitUntilHeld());
      script(progress);
    });
  }

  HeldCopy copy;
};

TEST_F(CopyProgressWindow, AppearsAfterHalfASecondWithTheFileAndHowFarItIs) {
  AddFiles({"report"});
  SelectPreset(".txt");
  copy.Plan({Hold::kUntilReleased});
  WhileHeld([&](CDialog& progress) {
    EXPECT_FALSE(ws.Window(progress).visible);
    ws.AdvanceTime(499);
    EXPECT_FALSE(ws.Window(progress).visible);
    ws.AdvanceTime(1);
    EXPECT_TRUE(ws.Window(progress).visible);
    EXPECT_EQ(ws.Window(progress).owner, &dlg);
    EXPECT_EQ(ws.Window(progress).caption, CString(u8"コピー中"));
    EXPECT_EQ(ws.Control(progress, IDC_COPY_FILE).text, CString("report.doc"));
    EXPECT_EQ(ws.Control(progress, IDC_COPY_BYTES).text, CString("2.5 MB / 10.0 MB"));
    EXPECT_EQ(ws.Control(progress, IDC_COPY_TIME).text, CString(u8"残り時間: 計算中..."));
    EXPECT_EQ(ws.Control(progress, IDCANCEL).text, CString(u8"キャンセル"));
    const auto& bar = ws.Control(progress, IDC_COPY_BAR);
    EXPECT_EQ(bar.position * 4, bar.rangeUpper);
    copy.Release();
  });
  ConvertInto(kOut);
  EXPECT_EQ(Completed(), std::vector<CString>{CompletionMessage("report")});
  EXPECT_EQ(Files(), std::vector<CString>{});
  ASSERT_EQ(ProgressWindows(), 1);
  EXPECT_TRUE(ws.modalDialogs[0].shown);
}

TEST_F(CopyProgressWindow, QuickCopiesNeverShowIt) {
  AddFiles({"a", "b", "c"});
  SelectPreset(".txt");
  ConvertInto(kOut);
  EXPECT_EQ(ProgressWindows(), 3);
  for (const auto& call : ws.modalDialogs) EXPECT_FALSE(call.shown);
  EXPECT_EQ(Completed(), (std::vector<CString>{CompletionMessage("a"), CompletionMessage("b"), CompletionMessage("c")}));
  EXPECT_EQ(Files(), std::vector<CString>{});
}

TEST_F(CopyProgressWindow, TheMainDialogRepaintsButTakesNoCommandsMeanwhile) {
  AddFiles({"a"});
  SelectPreset(".txt");
  copy.Plan({Hold::kUntilReleased});
  WhileHeld([&](CDialog& progress) {
    ws.AdvanceTime(600);
    EXPECT_FALSE(ws.IsWindowEnabled(dlg));
    ws.Select(dlg, IDC_EXT_LIST, 3);
    ws.Paint(dlg);
    EXPECT_EQ(ws.Items(dlg, IDC_EXT_LIST).size(), 18u);
    EXPECT_EQ(ws.Selection(dlg, IDC_EXT_LIST), LB_ERR);
    ws.Minimize(dlg);
    ws.Restore(dlg);
    EXPECT_TRUE(ws.IsOpen(progress));
    copy.Release();
  });
  ConvertInto(kOut);
  EXPECT_TRUE(ws.IsWindowEnabled(dlg));
  EXPECT_EQ(Completed(), std::vector<CString>{CompletionMessage("a")});
}

// Every way to cancel: the copy stops, no box for it, and the run stops
// there with the cancelled entry and those after it still listed.
TEST_F(CopyProgressWindow, CancelStopsTheRunAndKeepsTheEntriesNotCopied) {
  const struct {
    const char* way;
    std::function<void(ScriptedWindowSystem&, CDialog&)> cancel;
  } ways[] = {
      {"button", [](ScriptedWindowSystem& ws, CDialog& p) { ws.Click(p, IDCANCEL); }},
      {"Escape", [](ScriptedWindowSystem& ws, CDialog& p) { ws.PressEscape(p); }},
      {"close box", [](ScriptedWindowSystem& ws, CDialog& p) { ws.CloseRequest(p); }},
      {"before it shows", [](ScriptedWindowSystem& ws, CDialog& p) { ws.SysCommand(p, SC_CLOSE); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    ws.messageBoxes.clear();
    ws.modalDialogs.clear();
    ws.Click(dlg, IDC_REMOVE_ALL);
    AddFiles({"a", "b", "c", "d"});
    SelectPreset(".txt");
    copy.Plan({Hold::kNone, Hold::kUntilReleased, Hold::kNone});
    WhileHeld([&](CDialog& progress) {
      if (std::string(way.way) != "before it shows") ws.AdvanceTime(500);
      way.cancel(ws, progress);
      EXPECT_EQ(ws.Control(progress, IDC_COPY_TIME).text, CancellingText());
      // Enter does not close the window over the copy either.
      ws.Command(progress, IDOK);
      EXPECT_FALSE(ws.Window(progress).endResult.has_value());
    }, 1);
    const std::size_t before = copy.Calls().size();
    ConvertInto(kOut);
    const std::vector<HeldCopy::Call> calls = copy.Calls();
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(calls.back().result, ERROR_REQUEST_ABORTED);
    EXPECT_EQ(Completed(), std::vector<CString>{CompletionMessage("a")});
    EXPECT_EQ(Files(), Expect({"b", "c", "d"}));
    EXPECT_TRUE(ws.IsWindowEnabled(dlg));
    EXPECT_FALSE(ws.Window(dlg).endResult.has_value());
  }
}

TEST_F(CopyProgressWindow, ACancelledReplacementStopsTheRunToo) {
  AddFiles({"a", "b"});
  SelectPreset(".txt");
  copy.Exists(InOut("a.txt"));
  copy.Plan({Hold::kNone, Hold::kUntilReleased, Hold::kNone});
  ws.AnswerMessageBox(IDYES);
  WhileHeld([&](CDialog& progress) { ws.Click(progress, IDCANCEL); }, 1);
  ConvertInto(kOut);
  const std::vector<HeldCopy::Call> calls = copy.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[1].failIfExists);
  EXPECT_EQ(calls[1].result, ERROR_REQUEST_ABORTED);
  ASSERT_EQ(ws.messageBoxes.size(), 1u);  // the question alone
  EXPECT_EQ(ws.messageBoxes[0].caption, OverwriteCaption());
  EXPECT_EQ(Files(), Expect({"a", "b"}));
}

// A cancel that comes when the copy has just been completed cannot undo it:
// the copy is announced, and the run stops after it.
TEST_F(CopyProgressWindow, ACopyCompleteBeforeTheCancelCouldStopItIsAnnouncedAndTheRunStops) {
  AddFiles({"a", "b", "c"});
  SelectPreset(".txt");
  copy.Plan({Hold::kUntilReleasedIgnoringCancel, Hold::kNone});
  WhileHeld([&](CDialog& progress) {
    ws.Click(progress, IDCANCEL);
    copy.Release();
  });
  ConvertInto(kOut);
  EXPECT_EQ(Completed(), std::vector<CString>{CompletionMessage("a")});
  EXPECT_EQ(Files(), Expect({"b", "c"}));
}

// The list keeps what the user changed while an ownerless overwrite
// question was up: only what the run handled leaves it.
TEST_F(CopyProgressWindow, CancelRemovesOnlyWhatTheRunHandled) {
  AddFiles({"a", "b", "a", "c"});
  SelectPreset(".txt");
  copy.Exists(InOut("b.txt"));
  copy.Plan({Hold::kNone, Hold::kNone, Hold::kUntilReleased, Hold::kNone});
  ws.AnswerMessageBox([&](const ScriptedWindowSystem::MessageBoxCall&) {
    AddFile(InSrc("added"));
    return IDNO;
  });
  WhileHeld([&](CDialog& progress) { ws.Click(progress, IDCANCEL); }, 2);
  ConvertInto(kOut);
  EXPECT_EQ(Files(), Expect({"a", "c", "added"}));
}

// Ending the program during a copy (the close box, or the end of the
// user's session) cancels it first; a copy that completes all the same is
// not announced, as a box would only hold up the exit.
struct EndCase {
  const char* name;
  Hold hold;
  DWORD result;
  void (*end)(ScriptedWindowSystem&, CDialog&);
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class EndingTheProgram : public CopyProgressWindow, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndingTheProgram, DuringACopyStopsItFirstAndShowsNoBox) {
  AddFiles({"a", "b", "c"});
  SelectPreset(".txt");
  copy.Plan({GetParam().hold, Hold::kNone});
  WhileHeld([&](CDialog& progress) {
    ws.AdvanceTime(700);
    GetParam().end(ws, dlg);
    // The program waits for the copy to stop before it ends.
    EXPECT_FALSE(ws.Window(dlg).endResult.has_value());
    EXPECT_TRUE(ws.IsOpen(progress));
    // One that ignores the cancel ends by itself.
    if (GetParam().hold == Hold::kUntilReleasedIgnoringCancel) copy.Release();
  });
  ConvertInto(kOut);
  ASSERT_EQ(copy.Calls().size(), 1u);
  EXPECT_EQ(copy.Calls()[0].result, GetParam().result);
  EXPECT_EQ(ws.messageBoxes.size(), 0u);
  EXPECT_EQ(ws.Window(dlg).endResult, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Copies, EndingTheProgram,
                         ::testing::Values(EndCase{"stopped", Hold::kUntilReleased, ERROR_REQUEST_ABORTED,
                                                   [](ScriptedWindowSystem& ws, CDialog& d) { ws.CloseRequest(d); }},
                                           EndCase{"complete_anyway", Hold::kUntilReleasedIgnoringCancel,
                                                   ERROR_SUCCESS,
                                                   [](ScriptedWindowSystem& ws, CDialog& d) { ws.CloseRequest(d); }},
                                           EndCase{"session_ends", Hold::kUntilReleased, ERROR_REQUEST_ABORTED,
                                                   [](ScriptedWindowSystem& ws, CDialog& d) { ws.EndSession(d); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window's loop can end before the copy's last word, as a quit message
// ends it: the copy is stopped and waited for, never taken as done.
TEST_F(CopyProgressWindow, AWindowEndedBeforeTheCopyFinishedStopsTheCopyAndTheRun) {
  AddFiles({"a", "b"});
  SelectPreset(".txt");
  copy.Plan({Hold::kUntilReleased, Hold::kNone});
  WhileHeld([&](CDialog& progress) { ws.EndModalLoop(progress, IDCANCEL); });
  ConvertInto(kOut);
  ASSERT_EQ(copy.Calls().size(), 1u);
  EXPECT_EQ(copy.Calls()[0].result, ERROR_REQUEST_ABORTED);
  EXPECT_EQ(ws.messageBoxes.size(), 0u);
  EXPECT_EQ(Files(), Expect({"a", "b"}));
}

// Outside a copy, a request to close the main dialog while another box (the
// about box) is over it is left alone; with nothing over it, it closes the
// dialog.
TEST_F(CopyProgressWindow, CloseRequestsOutsideACopyWaitForTheBoxOverTheDialog) {
  ws.ScriptDialog([&](CDialog& about) {
    ws.CloseRequest(dlg);
    EXPECT_FALSE(ws.Window(dlg).endResult.has_value());
    ws.CloseRequest(about);
  });
  ws.SysCommand(dlg, IDM_ABOUTBOX);
  EXPECT_FALSE(ws.Window(dlg).endResult.has_value());
  ws.CloseRequest(dlg);
  EXPECT_EQ(ws.Window(dlg).endResult, IDCANCEL);
}

// Sizes on both sides of every unit's edge. A size is shown in the unit
// its rounded figure belongs to: what would round to 1024 of one unit is
// 1 of the next.
TEST(CopyProgressTexts, SizesAtEveryUnitsEdgeInEachLanguage) {
  constexpr std::uint64_t kKB = 1024;
  constexpr std::uint64_t kMB = kKB * kKB;
  constexpr std::uint64_t kGB = kMB * kKB;
  const struct {
    std::uint64_t bytes;
    const char8_t* ja;
    const char8_t* en;
  } rows[] = {
      {0, u8"0 バイト", u8"0 bytes"},
      {1, u8"1 バイト", u8"1 byte"},
      {2, u8"2 バイト", u8"2 bytes"},
      {1023, u8"1023 バイト", u8"1023 bytes"},
      {kKB, u8"1.0 KB", u8"1.0 KB"},
      {1075, u8"1.0 KB", u8"1.0 KB"},  // 1.0498 KB
      {1076, u8"1.1 KB", u8"1.1 KB"},  // 1.0508 KB
      {1280, u8"1.2 KB", u8"1.2 KB"},  // 1.25 KB: halfway, to the even figure
      {1792, u8"1.8 KB", u8"1.8 KB"},  // 1.75 KB
      {1048524, u8"1023.9 KB", u8"1023.9 KB"},  // 1023.9492 KB
      {1048525, u8"1.0 MB", u8"1.0 MB"},        // 1023.9502 KB
      {kMB - 1, u8"1.0 MB", u8"1.0 MB"},
      {kMB, u8"1.0 MB", u8"1.0 MB"},
      {1310720, u8"1.2 MB", u8"1.2 MB"},  // 1.25 MB
      {std::uint64_t{300} << 20, u8"300.0 MB", u8"300.0 MB"},
      {1073689395, u8"1023.9 MB", u8"1023.9 MB"},  // 1023.94999 MB
      {1073689396, u8"1.00 GB", u8"1.00 GB"},      // 1023.95000 MB
      {kGB - 1, u8"1.00 GB", u8"1.00 GB"},
      {kGB, u8"1.00 GB", u8"1.00 GB"},
      {1079110533, u8"1.00 GB", u8"1.00 GB"},  // 1.0049999999 GB
      {1079110534, u8"1.01 GB", u8"1.01 GB"},  // 1.0050000009 GB
      {std::uint64_t{3} << 29, u8"1.50 GB", u8"1.50 GB"},
      {1207959552, u8"1.12 GB", u8"1.12 GB"},  // 1.125 GB
      {kGB * 1024, u8"1024.00 GB", u8"1024.00 GB"},  // the largest unit has no edge above
      {~std::uint64_t{0}, u8"17179869184.00 GB", u8"17179869184.00 GB"},
  };
  for (const char* code : {"ja", "en"}) {
    const ScopedLanguage language(*FindLanguage(code));
    for (const auto& row : rows) {
      EXPECT_EQ(ByteCountText(row.bytes), CString(std::string(code) == "ja" ? row.ja : row.en))
          << code << ": " << row.bytes << " bytes";
    }
  }
}

// In the other languages: each count in its plural form, each fraction
// with the language's decimal separator, the figures where its grammar
// puts them.
TEST(CopyProgressTexts, FormsAndSeparatorsOfEachLanguage) {
  const struct {
    const char* tag;
    std::uint64_t done, total;
    const char8_t* shown;
  } rows[] = {
      {"de", 1, 1536, u8"1 Byte von 1,5 KB"},
      {"de", 0, 2, u8"0 Bytes von 2 Bytes"},
      {"pt-BR", 0, 1, u8"0 byte de 1 byte"},
      {"pt-BR", 2, std::uint64_t{3} << 29, u8"2 bytes de 1,50 GB"},
      {"en", 1, 2, u8"1 byte of 2 bytes"},
      {"ko", 512, 2048, u8"2.0 KB 중 512바이트"},
      {"zh-Hant", 1, 1536, u8"1 位元組 / 1.5 KB"},
  };
  for (const auto& row : rows) {
    const ScopedLanguage language(*FindLanguage(row.tag));
    EXPECT_EQ(BytesDoneText(row.done, row.total), CString(row.shown)) << row.tag;
  }
}

TEST(CopyProgressTexts, FiguresInThePrograms_Words) {
  EXPECT_EQ(ByteCountText(0), CString(u8"0 バイト"));
  EXPECT_EQ(ByteCountText(1023), CString(u8"1023 バイト"));
  EXPECT_EQ(ByteCountText(1536), CString("1.5 KB"));
  EXPECT_EQ(ByteCountText(std::uint64_t{300} << 20), CString("300.0 MB"));
  EXPECT_EQ(ByteCountText(std::uint64_t{3} << 29), CString("1.50 GB"));
  EXPECT_EQ(BytesDoneText(512, 2048), CString(u8"512 バイト / 2.0 KB"));
  EXPECT_EQ(TimeLeftText(std::nullopt), CString(u8"残り時間: 計算中..."));
  EXPECT_EQ(TimeLeftText(12), CString(u8"残り時間: 約 12 秒"));
  EXPECT_EQ(TimeLeftText(185), CString(u8"残り時間: 約 3 分 5 秒"));
  EXPECT_EQ(TimeLeftText(7830), CString(u8"残り時間: 約 2 時間 10 分"));
  EXPECT_EQ(EstimateSecondsLeft(100, 400, 2.0), std::optional<std::uint64_t>(6));
  EXPECT_EQ(EstimateSecondsLeft(100, 400, 0.5), std::nullopt);
  EXPECT_EQ(EstimateSecondsLeft(0, 400, 5.0), std::nullopt);
  EXPECT_EQ(EstimateSecondsLeft(400, 400, 5.0), std::optional<std::uint64_t>(0));
}

}  // namespace
