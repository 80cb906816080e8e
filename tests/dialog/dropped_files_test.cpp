// Files from outside the open-file dialog (dropped on the window, named on
// the command line): which join the list, in what order, and the one box
// that names those that cannot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/code_page.h"
#include "framework/drop_target.h"
#include "framework/file_dialog.h"
#include "framework/services.h"
#include "tests/support/main_dialog_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class DroppedFiles : public MainDialogFixture {
 protected:
  void SetUp() override {
    MainDialogFixture::SetUp();
    for (const char* name : {"a.txt", "b.txt", "報告書.txt", "README"}) WriteFile(tmp / name, name);
    fs::create_directory(tmp / "sub");
  }
  CString Path(const std::string& name) const { return CString((tmp / name).string()); }

  ScopedCodePage utf8{CodePage::Utf8()};
  TempDir tmp;
};

TEST_F(DroppedFiles, JoinTheListInTheOrderGivenWithoutAWord) {
  AddFile("/data/chosen.txt");
  const std::vector<CString> paths = {Path("b.txt"), Path("README"), Path("報告書.txt"), Path("b.txt")};
  dlg.OnDropFiles(paths);
  std::vector<CString> expected = {"/data/chosen.txt"};
  expected.insert(expected.end(), paths.begin(), paths.end());
  EXPECT_EQ(Files(), expected);
  EXPECT_TRUE(ws.messageBoxes.empty());
  // Still the open-file dialog's last answer.
  EXPECT_EQ(dlg.m_strFilePath, CString("/data/chosen.txt"));
}

// A path just within the path buffer, made long with "/." steps that name
// the same file.
CString PaddedPath(const fs::path& folder, const std::string& name, int length) {
  std::string path = folder.string();
  while (static_cast<int>(path.size() + 1 + name.size()) + 2 <= length) path += "/.";
  if (static_cast<int>(path.size() + 1 + name.size()) < length) path += "/";
  return CString(path + "/" + name);
}

TEST_F(DroppedFiles, ThoseThatCannotBeListedAreNamedInOneBox) {
  const CString longest = PaddedPath(tmp.path(), "a.txt", AfxGetSystem().MaxPathBuffer() - 1);
  ASSERT_EQ(longest.GetLength(), AfxGetSystem().MaxPathBuffer() - 1);
  struct Refused {
    const char* why;
    CString path;
  };
  std::vector<Refused> refused = {
      {"a folder", Path("sub")},
      {"a missing file", Path("none.txt")},
      {"a relative path", CString("a.txt")},
      {"a device", CString(kNativePathStyle == PathStyle::kPosix ? "/dev/null" : "C:\\NUL")},
      {"longer than the path buffer", CString(std::string(longest.bytes()).insert(tmp.path().string().size(), "/."))},
      {"a NUL byte", CString(Path("a.txt").bytes() + std::string(1, '\0') + "x")},
      {"empty", CString("")},
  };
  if (kNativePathStyle == PathStyle::kPosix) {
    // Only POSIX names are bytes; a Windows name is always valid text.
    WriteFile(tmp / "\xFFx.txt", "not UTF-8");
    refused.insert(refused.begin() + 4, Refused{"a name that is not UTF-8", Path("\xFFx.txt")});
  }
  std::vector<CString> paths = {Path("a.txt")};
  CString expectedText(u8"次のファイルは追加できませんでした。");
  for (const auto& row : refused) {
    paths.push_back(row.path);
    expectedText += "\n" + PathForBox(row.path);
  }
  paths.push_back(longest);
  dlg.OnDropFiles(paths);

  EXPECT_EQ(Files(), (std::vector<CString>{Path("a.txt"), longest}));
  ASSERT_EQ(ws.messageBoxes.size(), 1u);
  const auto& box = ws.messageBoxes[0];
  EXPECT_EQ(box.owner, &dlg);
  EXPECT_FALSE(box.ownerEnabled);
  EXPECT_EQ(box.caption, CString("Tolvane"));
  EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(box.text, expectedText);
  EXPECT_TRUE(dlg.IsWindowEnabled());
}

TEST_F(DroppedFiles, ABoxNamesTenAndCountsTheRest) {
  std::vector<CString> paths;
  CString expectedText(u8"次のファイルは追加できませんでした。");
  for (int i = 0; i < 13; ++i) {
    paths.push_back(Path("missing" + std::to_string(i)));
    if (i < 10) expectedText += "\n" + paths.back();
  }
  expectedText += CString(u8"\nほか 3 件");
  dlg.OnDropFiles(paths);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(ws.MessageBoxTexts(), std::vector<CString>{expectedText});
}

TEST_F(DroppedFiles, NothingGivenChangesNothing) {
  dlg.OnDropFiles({});
  EXPECT_TRUE(Files().empty());
  EXPECT_TRUE(ws.messageBoxes.empty());
}

// Which drags a dialog takes is the framework's rule, the same for every
// window system: all of the files or none, and none while a box is over it.
TEST_F(DroppedFiles, ADragIsTakenWholeOrRefusedWhole) {
  struct Row {
    const char* what;
    std::vector<std::optional<CString>> paths;
    bool taken;
  };
  const std::vector<Row> rows = {
      {"files", {Path("a.txt"), Path("報告書.txt")}, true},
      {"one a folder", {Path("a.txt"), Path("sub")}, false},
      {"one missing", {Path("a.txt"), Path("gone.txt")}, false},
      {"one the system could not name", {Path("a.txt"), std::nullopt}, false},
      {"one relative", {Path("a.txt"), CString("a.txt")}, false},
      {"nothing", {}, false},
  };
  for (const Row& row : rows) {
    const std::optional<std::vector<CString>> files = FilesOfDrop(dlg, row.paths);
    EXPECT_EQ(files.has_value(), row.taken) << row.what;
    if (files && row.taken) {
      EXPECT_EQ(files->size(), row.paths.size()) << row.what;
    }
  }
  EXPECT_TRUE(TakesDropsNow(dlg));
  ws.AnswerMessageBox([&](const ScriptedWindowSystem::MessageBoxCall&) {
    EXPECT_FALSE(TakesDropsNow(dlg));
    EXPECT_FALSE(FilesOfDrop(dlg, {Path("a.txt")}).has_value());
    return IDOK;
  });
  dlg.MessageBox(CString("over the window"));
  EXPECT_TRUE(TakesDropsNow(dlg));
}

// Dropped files reach the list only once the messages before them are
// handled: never inside the drop itself, which a box must not hold up.
TEST_F(DroppedFiles, AreHandedOverAfterTheMessagesBeforeThem) {
  dlg.PostMessage(WM_COMMAND, MakeCommandParam(IDC_REMOVE_ALL, BN_CLICKED));
  HandFilesToDialog(dlg, {Path("a.txt"), Path("b.txt")});
  EXPECT_TRUE(Files().empty());
  ASSERT_TRUE(ws.DeliverPosted());
  EXPECT_EQ(Files(), (std::vector<CString>{Path("a.txt"), Path("b.txt")}));
}

// Files named on the command line go to the first dialog that takes files,
// once it is up, and to no later one.
TEST_F(DroppedFiles, FromTheCommandLineGoToTheFirstDialogThatTakesFiles) {
  AfxSetStartFiles({Path("b.txt"), Path("a.txt")});
  CMainDlg first;
  ws.Open(first);
  ASSERT_TRUE(ws.DeliverPosted());
  EXPECT_EQ(ws.Items(first, IDC_FILE_LIST), (std::vector<CString>{Path("b.txt"), Path("a.txt")}));
  CMainDlg second;
  ws.Open(second);
  ws.DeliverPosted();
  EXPECT_TRUE(ws.Items(second, IDC_FILE_LIST).empty());
  ws.Close(second);
  ws.Close(first);
}

}  // namespace
