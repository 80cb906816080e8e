// The Win32 backend against the real dialog manager, under Wine: the
// controls of templates 102 and 100, the font of each language, the system
// menu, painting, commands, boxes and the common dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "framework/file_dialog.h"
#include "framework/resources.h"
#include "framework/services.h"
#include "platform/win32/dialog_template_win32.h"
#include "res/language.h"
#include "res/resource.h"
#include "tests/support/scoped_language.h"
#include "tests/support/temp_dir.h"
#include "tests/win32/template_check.h"
#include "tests/win32/win32_fixture.h"

namespace fs = std::filesystem;

namespace {


TEST_F(Win32MainDialog, ControlsOfTheMainDialogAreTheTemplates) {
  Run([&](WindowHandle main) {
    ExpectControlsOf(main, *FindDialogTemplate(IDD_MAIN));
    // Centred in the screen's work area, as the framework places a dialog
    // at 0,0 without a centring style.
    const PixelRect window = ScreenRect(main);
    const PixelRect work = WorkAreaOf(main);
    EXPECT_LE(std::abs((window.left + window.right) - (work.left + work.right)), 2);
    EXPECT_LE(std::abs((window.top + window.bottom) - (work.top + work.bottom)), 2);
    // Icon 130 as the caption's large and small icon and as the drag icon.
    const IconSize big = IconSizeOf(SendTo(main, 0x007F /* WM_GETICON */, 1 /* ICON_BIG */));
    EXPECT_EQ(big.width, 32);
    EXPECT_EQ(big.height, 32);
    EXPECT_GT(IconSizeOf(SendTo(main, 0x007F, 0 /* ICON_SMALL */)).width, 0);
    EXPECT_EQ(IconSizeOf(SendTo(main, 0x0037 /* WM_QUERYDRAGICON */)).width, 32);
    // The focus starts on the first tab stop, the file list.
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(main) == DialogItem(main, IDC_FILE_LIST); }));
  });
}

TEST_F(Win32MainDialog, SystemMenuEndsWithTheAboutEntryThatOpensTemplate100) {
  Run([&](WindowHandle main) {
    const std::vector<MenuItem> menu = SystemMenuOf(main);
    ASSERT_GE(menu.size(), 3u);
    EXPECT_TRUE(menu[menu.size() - 2].separator);
    EXPECT_EQ(menu.back().id, IDM_ABOUTBOX);
    EXPECT_EQ(menu.back().text, Utf8(u8"Tolvane のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    // Only one entry: the menu is not appended to twice.
    EXPECT_EQ(std::count_if(menu.begin(), menu.end(), [](const MenuItem& m) { return m.id == IDM_ABOUTBOX; }), 1);

    PostSysCommand(main, IDM_ABOUTBOX);
    WindowHandle about = WaitForOwnedDialog(main);
    ASSERT_NE(about, nullptr);
    ExpectControlsOf(about, *FindDialogTemplate(IDD_ABOUTBOX));
    // Centred over the main dialog.
    const PixelRect over = ScreenRect(main);
    const PixelRect box = ScreenRect(about);
    EXPECT_LE(std::abs((box.left + box.right) - (over.left + over.right)), 2);
    EXPECT_LE(std::abs((box.top + box.bottom) - (over.top + over.bottom)), 2);
    EXPECT_FALSE(IsEnabledWindow(main));
    Click(DialogItem(about, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return !IsVisible(about) && IsEnabledWindow(main); }));
  });
}

TEST_F(Win32MainDialog, EveryPaintRefillsThePresetsButNotWhileMinimised) {
  Run([&](WindowHandle main) {
    WindowHandle presets = DialogItem(main, IDC_EXT_LIST);
    ASSERT_TRUE(WaitUntil([&] { return ListCountOf(presets) == 18; }));
    ListSelectItem(presets, 3);
    Repaint(main);
    EXPECT_TRUE(WaitUntil([&] { return ListSelectionOf(presets) == -1; }));
    EXPECT_EQ(ListCountOf(presets), 18);

    // Wine without a window manager does not always minimise a window it
    // draws itself, and sometimes restores it again on its own; while it
    // stays minimised, a paint leaves the presets alone.
    Minimise(main);
    if (WaitUntil([&] { return IsMinimisedWindow(main); })) {
      ListSelectItem(presets, 2);
      Repaint(main);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const int selection = ListSelectionOf(presets);
      if (IsMinimisedWindow(main)) {
        EXPECT_EQ(selection, 2);
        return;
      }
    }
    std::cout << "[   NOTE   ] the dialog did not stay minimised under this window system\n";
  });
}

TEST_F(Win32MainDialog, FilesComeFromTheOpenFileDialogAndTheButtonsRemoveThem) {
  TempDir tmp;
  const std::string a = (tmp / "a.txt").string();
  const std::string b = (tmp / "b.txt").string();
  Run([&](WindowHandle main) {
    WindowHandle files = DialogItem(main, IDC_FILE_LIST);
    AddFileThroughDialog(main, b);
    AddFileThroughDialog(main, a);
    AddFileThroughDialog(main, b);
    // Appended in the order chosen, though the list box has the sorted style.
    EXPECT_EQ(ListTextsOf(files), (std::vector<std::string>{b, a, b}));

    ListSelectItem(files, 1);
    Click(DialogItem(main, IDC_REMOVE));
    EXPECT_TRUE(WaitUntil([&] { return ListCountOf(files) == 2; }));
    EXPECT_EQ(ListSelectionOf(files), -1);

    Click(DialogItem(main, IDC_REMOVE_ALL));
    EXPECT_TRUE(WaitUntil([&] { return ListCountOf(files) == 0; }));
  });
}

TEST_F(Win32MainDialog, OpenFileDialogSettings) {
  std::error_code ignored;
  fs::create_directories("c:\\mydata", ignored);
  Run([&](WindowHandle main) {
    Click(DialogItem(main, IDC_SELECT_FILE));
    WindowHandle fileDialog = WaitForOwnedDialog(main);
    ASSERT_NE(fileDialog, nullptr);
    EXPECT_FALSE(IsEnabledWindow(main));
    EXPECT_FALSE(TextOf(fileDialog).empty());  // the system's own title
    EXPECT_EQ(TextOf(FileNameBox(fileDialog)), "*.*");
    // One file type, "all(*.*)" (cmb1), and the folder c:\mydata (cmb2).
    WindowHandle types = DialogItem(fileDialog, 0x0470);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(TextOf(types), "all(*.*)");
    EXPECT_EQ(SendTo(types, 0x0146 /* CB_GETCOUNT */), 1);
    WindowHandle folder = DialogItem(fileDialog, 0x0471);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(TextOf(folder), "mydata");
    // The read-only check box is hidden, and there is no help button.
    WindowHandle readOnly = DialogItem(fileDialog, 0x0410);
    EXPECT_TRUE(readOnly == nullptr || !IsVisible(readOnly));
    WindowHandle help = DialogItem(fileDialog, 0x040E);
    EXPECT_TRUE(help == nullptr || !IsVisible(help));

    PostCommand(fileDialog, IDCANCEL);
    EXPECT_TRUE(WaitUntil([&] { return IsEnabledWindow(main); }));
    EXPECT_EQ(ListCountOf(DialogItem(main, IDC_FILE_LIST)), 0);
  });
}

std::string JapanesePath(int characters) {
  std::string path = "c:\\";
  for (int i = 0; i < characters; ++i) path += Utf8(u8"表");
  return path;
}

// Folders of Japanese names ("c:\表表…\表…"), the whole path units UTF-16
// units long: three times as many bytes of UTF-8.
std::string JapaneseFolder(int units) {
  std::string path = "c:";
  int length = 2;
  for (; length + 10 + 2 <= units; length += 10) {
    path += "\\";
    for (int i = 0; i < 9; ++i) path += Utf8(u8"表");
  }
  path += "\\";
  for (++length; length < units; ++length) path += Utf8(u8"表");
  return path;
}

TEST_F(Win32MainDialog, PathBuffersCountUtf16UnitsAndALongerPathIsRefusedWhole) {
  // 100 Japanese characters: 300 bytes of UTF-8, but 104 units.
  const std::string fits = JapanesePath(100) + ".txt";
  Run([&](WindowHandle main) {
    WindowHandle files = DialogItem(main, IDC_FILE_LIST);
    AddFileThroughDialog(main, fits);
    EXPECT_EQ(ListTextsOf(files), std::vector<std::string>{fits});
    ListSelectItem(DialogItem(main, IDC_EXT_LIST), 0);

    // A folder of 32,768 units leaves no room for the NUL in the longest
    // path Windows takes: named in a box over the main dialog, no run.
    const CString tooLong(JapaneseFolder(32768));
    ws.chosenFolder = tooLong;
    Click(DialogItem(main, IDC_CONVERT));
    WindowHandle box = WaitForOwnedDialog(main);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(HasStaticText(box, FolderRefusalText(tooLong).bytes()));
    PostCommand(box, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return IsEnabledWindow(main); }));
    EXPECT_EQ(ListCountOf(files), 1);

    // 32,767 units fit: the run starts (and its copy into the missing
    // folder fails without a word), and the list is emptied.
    ws.chosenFolder = CString(JapaneseFolder(32767));
    ListSelectItem(DialogItem(main, IDC_EXT_LIST), 0);
    Click(DialogItem(main, IDC_CONVERT));
    EXPECT_TRUE(WaitUntil([&] { return ListCountOf(files) == 0; }));
  });
  EXPECT_EQ(dlg.m_strDestDir, CString(JapaneseFolder(32767)));
  EXPECT_EQ(AfxGetSystem().PathBufferUnits(CString(JapaneseFolder(32767))), 32767);
}

TEST_F(Win32MainDialog, TheWarningIsOwnedByTheMainDialogAndCaptionedWithTheProgramName) {
  Run([&](WindowHandle main) {
    Click(DialogItem(main, IDC_CONVERT));
    WindowHandle box = WaitForOwnedDialog(main);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(HasStaticText(box, Utf8(u8"拡張子またはファイルを選択してください。")));
    EXPECT_EQ(TextOf(box), std::string(AfxGetAppName().GetString()));
    EXPECT_FALSE(IsEnabledWindow(main));
    PostCommand(box, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return IsEnabledWindow(main); }));
  });
}

TEST_F(Win32MainDialog, TheFolderChooserIsOwnedByTheMainDialogAndCancelChangesNothing) {
  TempDir tmp;
  Run([&](WindowHandle main) {
    AddFileThroughDialog(main, (tmp / "a.txt").string());
    ListSelectItem(DialogItem(main, IDC_EXT_LIST), 0);
    Click(DialogItem(main, IDC_CONVERT));
    WindowHandle chooser = WaitForOwnedDialog(main);
    ASSERT_NE(chooser, nullptr);
    // Wine's chooser can be on the screen before its prompt is filled in.
    EXPECT_TRUE(WaitUntil([&] { return HasStaticText(chooser, Utf8(u8"フォルダの選択")); }));
    EXPECT_FALSE(IsEnabledWindow(main));
    PostCommand(chooser, IDCANCEL);
    EXPECT_TRUE(WaitUntil([&] { return IsEnabledWindow(main); }));
    EXPECT_EQ(ListCountOf(DialogItem(main, IDC_FILE_LIST)), 1);
    EXPECT_EQ(WaitForOwnedDialog(main, nullptr, 300), nullptr);
  });
  EXPECT_TRUE(dlg.m_strDestDir.IsEmpty());
}

TEST_F(Win32MainDialog, TheOverwriteQuestionHasNoOwnerAndLeavesTheMainDialogUsable) {
  TempDir tmp;
  fs::create_directory(tmp / "out");
  WriteFile(tmp / "a.txt", "new");
  WriteFile(tmp / "out" / "a.doc", "old");
  ws.chosenFolder = CString((tmp / "out").string());
  Run([&](WindowHandle main) {
    AddFileThroughDialog(main, (tmp / "a.txt").string());
    SetTextOf(DialogItem(main, IDC_EXT_EDIT), "doc");
    Click(DialogItem(main, IDC_CONVERT));
    WindowHandle question = WaitForOwnedDialog(nullptr, main);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(TextOf(question), Utf8(u8"上書き"));
    EXPECT_TRUE(HasStaticText(question, Utf8(u8"すでにファイルa.docがディレクトリ内に存在します。\n 上書きしますか？")));
    EXPECT_TRUE(IsEnabledWindow(main));
    PostCommand(question, IDNO);
    EXPECT_TRUE(WaitUntil([&] { return ListCountOf(DialogItem(main, IDC_FILE_LIST)) == 0; }));
  });
  EXPECT_EQ(ReadFile(tmp / "out" / "a.doc"), "old");
}

TEST_F(Win32MainDialog, KeysFollowTheDialogManagersRules) {
  const struct {
    const char* what;
    unsigned key;
    int control;
    int result;
    const char* saved;
  } cases[] = {
      {"Enter in the edit box saves it and ends", kVkReturn, IDC_EXT_EDIT, IDOK, "md"},
      {"Enter in the file list ends too", kVkReturn, IDC_FILE_LIST, IDOK, "md"},
      {"Escape ends without saving", kVkEscape, IDC_EXT_EDIT, IDCANCEL, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    dlg.m_strExtInput = "";
    const int result = Run([&](WindowHandle main) {
      SetTextOf(DialogItem(main, IDC_EXT_EDIT), "md");
      // A key the user presses comes to the focused control through the
      // dialog's message loop, where the dialog manager reads it.
      PostMessageTo(DialogItem(main, row.control), kWmKeyDown, row.key);
    });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(dlg.m_strExtInput, CString(row.saved));
  }
}

TEST_F(Win32MainDialog, TheCloseBoxCancels) {
  EXPECT_EQ(Run([&](WindowHandle main) { PostSysCommand(main, SC_CLOSE); }), IDCANCEL);
}

TEST_F(Win32MainDialog, F1AsksForHelpWithTheContextOfTheDialogWithTheFocus) {
  Run([&](WindowHandle main) {
    PostMessageTo(DialogItem(main, IDC_FILE_LIST), kWmKeyDown, kVkF1);
    ASSERT_TRUE(WaitUntil([&] { return app.helpCalls.size() == 1; }));
    PostSysCommand(main, IDM_ABOUTBOX);
    WindowHandle about = WaitForOwnedDialog(main);
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(about) != nullptr && FocusOf(about) != main; }));
    PostMessageTo(FocusOf(about), kWmKeyDown, kVkF1);
    ASSERT_TRUE(WaitUntil([&] { return app.helpCalls.size() == 2; }));
  });
  ASSERT_EQ(app.helpCalls.size(), 2u);
  EXPECT_EQ(app.helpCalls[0], std::make_pair(HID_BASE_RESOURCE + IDD_MAIN, HELP_CONTEXT));
  EXPECT_EQ(app.helpCalls[1], std::make_pair(HID_BASE_RESOURCE + IDD_ABOUTBOX, HELP_CONTEXT));
}

// A real press, as the keyboard gives it: the system also queues a help
// request of its own for F1, and the manual must still open only once.
TEST_F(Win32MainDialog, OneRealF1PressAsksForHelpOnce) {
  Run([&](WindowHandle main) {
    ASSERT_TRUE(WaitUntil([&] { return IsActive(main) && FocusOf(main) == DialogItem(main, IDC_FILE_LIST); }));
    ASSERT_TRUE(PressKey(kVkF1));
    ASSERT_TRUE(WaitUntil([&] { return app.helpCalls.size() == 1; }));
    PostSysCommand(main, IDM_ABOUTBOX);
    WindowHandle about = WaitForOwnedDialog(main);
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsActive(about) && FocusOf(about) != nullptr; }));
    ASSERT_TRUE(PressKey(kVkF1));
    ASSERT_TRUE(WaitUntil([&] { return app.helpCalls.size() >= 2; }));
  });
  // The close requests were queued after whatever the presses queued, so
  // a second request for either press has been handled by now.
  EXPECT_EQ(app.helpCalls, (std::vector<std::pair<DWORD, UINT>>{{HID_BASE_RESOURCE + IDD_MAIN, HELP_CONTEXT},
                                                                {HID_BASE_RESOURCE + IDD_ABOUTBOX, HELP_CONTEXT}}));
}

// Each language's main window is in the font its template names, as the
// dialog manager made it: the face, its size at the screen's pixels per
// inch, the weight, upright, and the charset.
TEST_F(Win32MainDialog, TheWindowIsInItsLanguagesFont) {
  for (const Language* language : AllLanguages()) {
    SCOPED_TRACE(std::string(language->tag));
    const ScopedLanguage speaking(*language);
    const DialogTemplate& t = *speaking.Resources().DialogTemplateById(IDD_MAIN);
    Run([&](WindowHandle main) {
      const FontRequest font = DialogFontOf(main);
      EXPECT_EQ(font.face, Utf8(t.fontFace));
      EXPECT_EQ(font.height, CharacterHeightOfPoints(t.pointSize));
      EXPECT_EQ(font.weight, t.weight);
      EXPECT_EQ(font.italic, t.italic);
      EXPECT_EQ(font.charset, t.charset);
    });
  }
}

}  // namespace
