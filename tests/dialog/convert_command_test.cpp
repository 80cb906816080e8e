// The convert command: its checks, the warning, the folder chooser and the
// hand-over to the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/convert_texts.h"
#include "framework/file_dialog.h"
#include "framework/services.h"
#include "framework/texts.h"
#include "framework/win_app.h"
#include "tests/support/main_dialog_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using ConvertCommand = MainDialogFixture;

// Each row sets the file count, the preset and the typed text, then expects either the folder
// chooser with no box or exactly one warning. An empty list always warns, even with a preset or
// typed text. With one file and no preset, "" warns but "  " opens the chooser, so blanks count as
// typed text.
TEST_F(ConvertCommand, ChecksDecideBetweenWarningAndChooser) {
  const struct {
    const char* what;
    int files;
    const char* preset;  // nullptr: none selected
    const char* typed;
    bool chooser;
  } cases[] = {
      {"empty list, preset", 0, ".txt", "", false},
      {"empty list, typed", 0, nullptr, "doc", false},
      {"no preset, empty edit box", 1, nullptr, "", false},
      {"no preset, blanks only", 1, nullptr, "  ", true},
      {"preset only", 1, ".doc", "", true},
      {"preset and typed", 2, ".doc", "txt", true},
      {"typed only", 1, nullptr, "x", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // Every row starts from an empty list and empty records, so the counts checked below come from
    // this row's click alone.
    ws.Click(dlg, IDC_REMOVE_ALL);
    ws.messageBoxes.clear();
    ws.folderDialogs.clear();
    for (int i = 0; i < row.files; ++i) AddFile("/data/f" + std::to_string(i));
    // The repaint comes before the preset is chosen because a repaint drops the selection, as the
    // test of repainting shows.
    ws.Paint(dlg);
    if (row.preset) SelectPreset(row.preset);
    ws.Type(dlg, IDC_EXT_EDIT, row.typed);

    ws.Click(dlg, IDC_CONVERT);  // the chooser is cancelled

    EXPECT_EQ(ws.folderDialogs.size(), row.chooser ? 1u : 0u);
    if (row.chooser) {
      EXPECT_TRUE(ws.messageBoxes.empty());
    } else {
      ASSERT_EQ(ws.messageBoxes.size(), 1u);
      const auto& box = ws.messageBoxes[0];
      EXPECT_EQ(box.text, CString(u8"拡張子またはファイルを選択してください。"));
      EXPECT_EQ(box.caption, CString("Tolvane"));
      EXPECT_EQ(box.type, MB_OK);
      EXPECT_EQ(box.owner, &dlg);
      EXPECT_FALSE(box.ownerEnabled);
    }
    // Neither the warning nor a cancelled chooser touches the list or sets the destination folder.
    EXPECT_EQ(Files().size(), static_cast<std::size_t>(row.files));
    EXPECT_TRUE(dlg.m_strDestDir.IsEmpty());
  }
}

// The chooser is asked for only folders of the file system, with its prompt, over the disabled
// main dialog.
TEST_F(ConvertCommand, ChooserIsAskedForAsAFolderOfTheFileSystem) {
  AddFile("/data/a.txt");
  SelectPreset(".txt");
  ws.Click(dlg, IDC_CONVERT);
  ASSERT_EQ(ws.folderDialogs.size(), 1u);
  const auto& call = ws.folderDialogs[0];
  EXPECT_EQ(call.owner, &dlg);
  EXPECT_FALSE(call.ownerEnabled);
  EXPECT_EQ(call.request.prompt, CString(u8"フォルダの選択"));
  EXPECT_EQ(call.request.flags, BIF_RETURNONLYFSDIRS);
}

// No other event is needed: the click itself saves the edit box into m_strExtInput before the
// checks read it.
TEST_F(ConvertCommand, TextTypedJustBeforeTheClickCounts) {
  AddFile("/data/a.txt");
  ws.Type(dlg, IDC_EXT_EDIT, "doc");
  ws.Click(dlg, IDC_CONVERT);
  EXPECT_EQ(ws.folderDialogs.size(), 1u);
  EXPECT_EQ(dlg.m_strExtInput, CString("doc"));
}

// Characters the code page cannot hold, typed where the system ignores the
// UTF-8 manifest: loading the field replaces them without a word; the
// convert command's save refuses them in a box over the main dialog, then
// goes on as for an empty box. Nothing goes on under a name full of "?".
TEST_F(ConvertCommand, ATextTheCodePageCannotHoldIsRefusedOnSaveAndReplacedOnLoad) {
  // Loading the member "doc" into the field with UpdateData(false) drops the unholdable text
  // without a box and clears the control's flag.
  AddFile("/data/a.txt");
  dlg.m_strExtInput = "doc";
  ws.TypeOutsideCodePage(dlg, IDC_EXT_EDIT);
  dlg.UpdateData(false);
  EXPECT_TRUE(ws.messageBoxes.empty());
  EXPECT_EQ(ws.Control(dlg, IDC_EXT_EDIT).text, CString("doc"));
  EXPECT_FALSE(ws.Control(dlg, IDC_EXT_EDIT).textOutsideCodePage);

  // Each round first shows the refusal and empties m_strExtInput. With a preset the chooser
  // follows. Without one, the empty box leads to the usual warning as a second box, and no chooser
  // opens.
  for (const char* preset : {static_cast<const char*>(nullptr), ".txt"}) {
    SCOPED_TRACE(preset ? preset : "no preset");
    ws.messageBoxes.clear();
    ws.Paint(dlg);
    if (preset) SelectPreset(preset);
    ws.TypeOutsideCodePage(dlg, IDC_EXT_EDIT);
    ws.Click(dlg, IDC_CONVERT);  // the chooser, if asked, is cancelled
    ASSERT_GE(ws.messageBoxes.size(), 1u);
    const auto& refusal = ws.messageBoxes[0];
    EXPECT_EQ(refusal.text, LoadText(AFX_IDS_NAME_NOT_IN_CODE_PAGE));
    EXPECT_EQ(refusal.caption, CString("Tolvane"));
    EXPECT_EQ(refusal.type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(refusal.owner, &dlg);
    EXPECT_FALSE(refusal.ownerEnabled);
    EXPECT_TRUE(dlg.m_strExtInput.IsEmpty());
    if (preset) {
      EXPECT_EQ(ws.messageBoxes.size(), 1u);
      EXPECT_EQ(ws.folderDialogs.size(), 1u);
    } else {
      EXPECT_EQ(ws.MessageBoxTexts(),
                (std::vector<CString>{LoadText(AFX_IDS_NAME_NOT_IN_CODE_PAGE), SelectExtensionOrFileText()}));
      EXPECT_TRUE(ws.folderDialogs.empty());
    }
  }
}

// The preset is chosen, then lost to the repaint, so the click finds nothing chosen and only
// warns.
TEST_F(ConvertCommand, ARepaintBetweenSelectingAndClickingLosesThePreset) {
  AddFile("/data/a.txt");
  SelectPreset(".txt");
  ws.Paint(dlg);
  ws.Click(dlg, IDC_CONVERT);
  EXPECT_TRUE(ws.folderDialogs.empty());
  EXPECT_EQ(ws.MessageBoxTexts(), std::vector<CString>{SelectExtensionOrFileText()});
}

// Two cancelled choosers leave the list, the destination and the preset's selection (index 0) as
// they were.
TEST_F(ConvertCommand, CancelChangesNothingAndAskingAgainWorks) {
  AddFile("/data/a.txt");
  SelectPreset(".txt");
  ws.Click(dlg, IDC_CONVERT);
  ws.Click(dlg, IDC_CONVERT);
  EXPECT_EQ(ws.folderDialogs.size(), 2u);
  EXPECT_TRUE(ws.messageBoxes.empty());
  EXPECT_EQ(Files(), std::vector<CString>{"/data/a.txt"});
  EXPECT_TRUE(dlg.m_strDestDir.IsEmpty());
  EXPECT_EQ(ws.Selection(dlg, IDC_EXT_LIST), 0);
}

// The typed extension is used as typed: a.txt is copied as a.TXT, keeping its case. After the run
// the list is empty.
TEST_F(ConvertCommand, AConfirmedFolderRunsTheConversionAndEmptiesTheList) {
  TempDir tmp;
  WriteFile(tmp / "a.txt", "a");
  AddFile((tmp / "a.txt").string());
  ws.Type(dlg, IDC_EXT_EDIT, "TXT");
  std::filesystem::create_directory(tmp / "out");
  ConvertInto(tmp / "out");
  EXPECT_EQ(dlg.m_strDestDir, CString((tmp / "out").string()));
  EXPECT_EQ(ReadFile(tmp / "out" / "a.TXT"), "a");
  EXPECT_TRUE(Files().empty());

  // Without files a further click only warns.
  ws.messageBoxes.clear();
  ws.Click(dlg, IDC_CONVERT);
  EXPECT_EQ(ws.MessageBoxTexts(), std::vector<CString>{SelectExtensionOrFileText()});
  // The count stays 1, the chooser of the earlier run, because a click on an empty list opens
  // none.
  EXPECT_EQ(ws.folderDialogs.size(), 1u);
}

// OK in the chooser is never answered with silence: a folder that cannot
// be copied into is named in a box, and nothing else happens.
TEST_F(ConvertCommand, AFolderWithoutAUsableFullPathIsNamedInABoxAndNothingIsCopied) {
  // The path starts at 5 characters and grows 7 at a time, until it is at least as long as the
  // path buffer.
  std::string tooLong = "/data";
  while (static_cast<int>(tooLong.size()) < AfxGetSystem().MaxPathBuffer()) tooLong += "/folder";
  // A relative, an empty and a too long answer are each refused with one box. The list keeps its
  // file, and the destination stays empty. Remove-all resets the list for the next answer.
  for (const std::string& answer : {std::string("relative/folder"), std::string(""), tooLong}) {
    // Only the first 40 characters go into the trace, so the long path does not flood the output.
    SCOPED_TRACE(answer.substr(0, 40));
    AddFile("/data/a.txt");
    SelectPreset(".txt");
    ws.messageBoxes.clear();
    ws.AnswerFolder(CString(answer));
    ws.Click(dlg, IDC_CONVERT);
    EXPECT_TRUE(dlg.m_strDestDir.IsEmpty());
    EXPECT_EQ(Files().size(), 1u);
    ASSERT_EQ(ws.messageBoxes.size(), 1u);
    const auto& box = ws.messageBoxes[0];
    EXPECT_EQ(box.text, FolderRefusalText(CString(answer)));
    // An rfind at position 0 is a prefix check: the box text begins with the unusable-folder text.
    EXPECT_EQ(box.text.bytes().rfind(LoadText(AFX_IDS_FOLDER_UNUSABLE).bytes(), 0), 0u);
    EXPECT_EQ(box.caption, AfxGetAppName());
    EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.owner, &dlg);
    ws.Click(dlg, IDC_REMOVE_ALL);
  }
  // Named, not written out whole: the too long path is shortened.
  EXPECT_LT(FolderRefusalText(CString(tooLong)).GetLength(), 400);
}

// With no files, each click only warns, giving one box per row. The caption is the program file's
// name with its last dot part removed: "Copy.of.Tolvane" gives "Copy.of", and a dot in a folder
// name plays no part.
TEST_F(ConvertCommand, CaptionFollowsTheProgramFile) {
  const struct {
    const char* path;
    const char* caption;
  } cases[] = {
      {"/usr/bin/Tolvane", "Tolvane"},
      {"/home/u/bin/Renamed", "Renamed"},
      {"/opt/app.v2/Copy.of.Tolvane", "Copy.of"},
  };
  for (const auto& row : cases) {
    app.SetModulePath(row.path);
    ws.messageBoxes.clear();
    ws.Click(dlg, IDC_CONVERT);
    ASSERT_EQ(ws.messageBoxes.size(), 1u);
    EXPECT_EQ(ws.messageBoxes[0].caption, CString(row.caption)) << row.path;
  }
}

}  // namespace
