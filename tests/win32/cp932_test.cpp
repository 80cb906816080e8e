// Where the system ignores the UTF-8 manifest, the system's code page
// applies: code page 932 on a Japanese system. This program carries no
// manifest and runs under a Japanese locale, so Wine gives it 932.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/win32/api/text_api.h"
#include "platform/win32/code_page_win32.h"
#include "platform/win32/wide_text.h"
#include "res/resource.h"
#include "tests/support/temp_dir.h"
#include "tests/win32/win32_fixture.h"

namespace fs = std::filesystem;

namespace {

// 表 and ソ end in the byte 0x5C, the backslash.
const std::string kHyouTxt = "\x95\x5C.txt";
const std::string kSoftDoc = "\x83\x5C\x83\x74\x83\x67.doc";

TEST(CodePage932, TheSystemCodePageIsShiftJis) {
  ASSERT_EQ(SystemCodePage(), 932u) << "run under a Japanese locale without the UTF-8 manifest";
  EXPECT_EQ(CodePageFromSystem(SystemCodePage()).kind(), CodePage::Kind::kShiftJis);
}

TEST(CodePage932, NamesConvertWholeOrNotAtAll) {
  ScopedCodePage cp(CodePage::ShiftJis());
  EXPECT_EQ(ToWide(kHyouTxt), std::optional<std::wstring>(L"\u8868.txt"));
  EXPECT_EQ(FromWide(L"\u30BD\u30D5\u30C8.doc"), std::optional<CString>(CString(kSoftDoc)));
  // Characters the code page lacks are refused, never turned into "?" or a
  // look-alike ("é" would become "e" by the system's best fit).
  for (const wchar_t* name : {L"\uD55C.txt", L"caf\u00E9.txt", L"\U0001F600.txt"}) {
    EXPECT_EQ(FromWide(name), std::nullopt);
  }
  // A lone lead byte is no character.
  EXPECT_EQ(ToWide("a\x95"), std::nullopt);
}

std::string Utf8Path(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

using CodePage932Dialog = Win32MainDialog;

TEST_F(CodePage932Dialog, NamesWhoseSecondByteIsABackslashAreListedAndCopiedWhole) {
  ASSERT_EQ(ActiveCodePage().kind(), CodePage::Kind::kShiftJis);
  TempDir tmp;
  fs::create_directory(tmp / "out");
  const fs::path hyou = tmp.path() / fs::path(L"\u8868.txt");
  const fs::path soft = tmp.path() / fs::path(L"\u30BD\u30D5\u30C8.doc");
  WriteFile(hyou, "hyou");
  WriteFile(soft, "soft");
  ws.chosenFolder = CString((tmp / "out").string());
  Run([&](WindowHandle main) {
    AddFileThroughDialog(main, Utf8Path(hyou));
    AddFileThroughDialog(main, Utf8Path(soft));
    EXPECT_EQ(ListTextsOf(DialogItem(main, IDC_FILE_LIST)), (std::vector<std::string>{Utf8Path(hyou), Utf8Path(soft)}));
    SetTextOf(DialogItem(main, IDC_EXT_EDIT), "bak");
    Click(DialogItem(main, IDC_CONVERT));
    for (const char8_t* text : {u8"ファイル表の変換が完了しました。", u8"ファイルソフトの変換が完了しました。"}) {
      WindowHandle box = WaitForOwnedDialog(main);
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(HasStaticText(box, Utf8(text)));
      PostCommand(box, IDOK);
      ASSERT_TRUE(WaitUntil([&] { return !IsVisible(box); }));
    }
    EXPECT_TRUE(WaitUntil([&] { return ListCountOf(DialogItem(main, IDC_FILE_LIST)) == 0; }));
  });
  EXPECT_EQ(ReadFile(tmp / "out" / fs::path(L"\u8868.bak")), "hyou");
  EXPECT_EQ(ReadFile(tmp / "out" / fs::path(L"\u30BD\u30D5\u30C8.bak")), "soft");
}

TEST_F(CodePage932Dialog, AFileTheCodePageCannotNameIsRefusedWithAMessage) {
  TempDir tmp;
  const fs::path korean = tmp.path() / fs::path(L"\uD55C.txt");
  WriteFile(korean, "x");
  Run([&](WindowHandle main) {
    Click(DialogItem(main, IDC_SELECT_FILE));
    WindowHandle fileDialog = WaitForOwnedDialog(main);
    ASSERT_NE(fileDialog, nullptr);
    SetTextOf(FileNameBox(fileDialog), Utf8Path(korean));
    PostCommand(fileDialog, IDOK);
    WindowHandle box = WaitForOwnedDialog(main, fileDialog);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(HasStaticText(box, Utf8(u8"この名前には、このシステムの文字コードで表せない文字が含まれているため、使えません。\n\n") +
                                       Utf8Path(korean)));
    PostCommand(box, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return IsEnabledWindow(main); }));
    EXPECT_EQ(ListCountOf(DialogItem(main, IDC_FILE_LIST)), 0);
  });
}

TEST_F(CodePage932Dialog, ATypedExtensionTheCodePageCannotHoldIsRefusedWithAMessage) {
  TempDir tmp;
  WriteFile(tmp / "a.txt", "a");
  ws.chosenFolder = CString(tmp.path().string());
  Run([&](WindowHandle main) {
    AddFileThroughDialog(main, Utf8Path(tmp / "a.txt"));
    SetTextOf(DialogItem(main, IDC_EXT_EDIT), Utf8(u8"한"));
    Click(DialogItem(main, IDC_CONVERT));
    WindowHandle refusal = WaitForOwnedDialog(main);
    ASSERT_NE(refusal, nullptr);
    EXPECT_TRUE(HasStaticText(refusal, Utf8(u8"この名前には、このシステムの文字コードで表せない文字が含まれているため、使えません。\n\n한")));
    PostCommand(refusal, IDOK);
    // Without that text and without a preset, the usual warning follows;
    // nothing was copied under another name.
    WindowHandle warning = WaitForOwnedDialog(main, refusal);
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(HasStaticText(warning, Utf8(u8"拡張子またはファイルを選択してください。")));
    PostCommand(warning, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return IsEnabledWindow(main); }));
  });
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

// The main dialog, with a message that loads its field into the edit box
// (UpdateData(false)), as the framework does when a dialog starts.
class LoadingMainDlg : public CMainDlg {
 public:
  static constexpr UINT kLoad = WM_APP + 50;
  const MessageMapBase& GetMessageMap() const override { return messageMap; }
  static const MessageMap<LoadingMainDlg> messageMap;
  std::atomic<bool> loaded{false};

 private:
  void OnLoad(UINT /*wParam*/, LPARAM /*lParam*/) {
    UpdateData(false);
    loaded = true;
  }
};

const MessageMap<LoadingMainDlg> LoadingMainDlg::messageMap{
    &CMainDlg::messageMap,
    OnMessageEntry(LoadingMainDlg::kLoad, &LoadingMainDlg::OnLoad),
};

// Reading the edit box asks the user nothing: a load over a text the code
// page cannot hold puts the field's text in its place without a box. Only
// a save refuses such a text with a box (the test above).
TEST_F(CodePage932Dialog, LoadingTheFieldOverATextTheCodePageCannotHoldShowsNoBox) {
  LoadingMainDlg loading;
  std::atomic<bool> done{false};
  std::thread driver([&] {
    if (WindowHandle main = WaitForWindow("Tolvane")) {
      WindowHandle edit = DialogItem(main, IDC_EXT_EDIT);
      SetTextOf(edit, Utf8(u8"한"));
      loading.PostMessage(LoadingMainDlg::kLoad);
      EXPECT_TRUE(WaitUntil([&] {
        if (loading.loaded) return true;
        // A box of the load's, answered so that the load can end.
        if (WindowHandle box = WaitForOwnedDialog(main, nullptr, 0)) {
          ADD_FAILURE() << "a box opened while the field was loaded";
          PostCommand(box, IDOK);
        }
        return false;
      })) << "the load did not end";
      EXPECT_EQ(TextOf(edit), "");
    } else {
      ADD_FAILURE() << "the main dialog did not open";
    }
    CloseEverything([&] { return done.load(); });
  });
  app.m_pMainWnd = &loading;
  loading.DoModal();
  done = true;
  driver.join();
}

}  // namespace
