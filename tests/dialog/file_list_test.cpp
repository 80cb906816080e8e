// Gathering files: the open-file dialog's settings, order, duplicates and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/file_dialog.h"
#include "framework/services.h"
#include "framework/texts.h"
#include "tests/support/main_dialog_fixture.h"

namespace {

using FileList = MainDialogFixture;

// The Select File button makes exactly one call to the window system, and this test checks every
// setting of that call.
TEST_F(FileList, OpenFileDialogIsAskedForWithItsSettings) {
  ws.Click(dlg, IDC_SELECT_FILE);
  ASSERT_EQ(ws.openFileDialogs.size(), 1u);
  const auto& call = ws.openFileDialogs[0];
  EXPECT_EQ(call.owner, &dlg);
  // While the file dialog is up its owner is disabled, and it is enabled again once the call
  // returns.
  EXPECT_FALSE(call.ownerEnabled);
  EXPECT_TRUE(dlg.IsWindowEnabled());
  const OpenFileRequest& r = call.request;
  EXPECT_TRUE(r.openKind);
  EXPECT_EQ(r.defaultExtension, CString("all"));
  EXPECT_EQ(r.initialFileName, CString("*.*"));
  EXPECT_EQ(r.initialDirectory, AfxGetSystem().DefaultDataFolder());
  EXPECT_TRUE(r.title.IsEmpty());
  EXPECT_EQ(r.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLEHOOK | OFN_EXPLORER | OFN_ENABLESIZING);
  // With no multiple selection and no file-must-exist or path-must-exist check, one name comes
  // back, and the dialog does not reject a name that is not on disk.
  EXPECT_EQ(r.flags & (OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST), 0u);
  ASSERT_EQ(r.filters.size(), 1u);
  EXPECT_EQ(r.filters[0].description, CString("all(*.*)"));
  EXPECT_EQ(r.filters[0].pattern, CString("*.*"));
  EXPECT_EQ(r.maxPathBytes, AfxGetSystem().MaxPathBuffer());

  // Every opening starts afresh with the same settings.
  AddFile("/data/x");
  // AddFile opens the dialog a second time, so its request is the second one recorded, at index 1.
  EXPECT_EQ(ws.openFileDialogs[1].request.initialDirectory, AfxGetSystem().DefaultDataFolder());
}

TEST(DefaultDataFolder, IsMydataOnDriveCOnWindows) {
  if (kNativePathStyle != PathStyle::kWindows) GTEST_SKIP() << "a Windows folder";
  EXPECT_EQ(AfxGetSystem().DefaultDataFolder(), CString("c:\\mydata"));
}

TEST(DefaultDataFolder, IsMydataInTheHomeFolder) {
  if (kNativePathStyle != PathStyle::kPosix) GTEST_SKIP() << "a POSIX folder";
  const char* home = std::getenv("HOME");
  if (home == nullptr) GTEST_SKIP() << "HOME is not set";
  std::string expected(home);
  // A slash is added only when HOME has none at its end: HOME "/home/u" expects "/home/u/mydata",
  // and HOME "/home/u/" expects the same.
  if (expected.back() != '/') expected += '/';
  EXPECT_EQ(AfxGetSystem().DefaultDataFolder(), CString(expected + "mydata"));
}

TEST_F(FileList, EntriesKeepTheirOrderAndDuplicates) {
  // The duplicate "/data/b.txt" is kept as its own entry, and m_strFilePath holds the last path
  // chosen.
  for (const char* path : {"/data/b.txt", "/data/a.txt", "/data/b.txt"}) AddFile(path);
  EXPECT_EQ(Files(), (std::vector<CString>{"/data/b.txt", "/data/a.txt", "/data/b.txt"}));
  EXPECT_EQ(dlg.m_strFilePath, CString("/data/b.txt"));
  EXPECT_TRUE(ws.messageBoxes.empty());
}

TEST_F(FileList, CancelChangesNothing) {
  AddFile("/data/a.txt");
  // A nullopt answer stands for the user cancelling the dialog.
  ws.AnswerOpenFile(std::nullopt);
  ws.Click(dlg, IDC_SELECT_FILE);
  EXPECT_EQ(Files(), std::vector<CString>{"/data/a.txt"});
  EXPECT_EQ(dlg.m_strFilePath, CString("/data/a.txt"));
}

TEST_F(FileList, RemoveTakesTheSelectedEntryAndLeavesNoSelection) {
  for (const char* path : {"/d/1", "/d/2", "/d/3"}) AddFile(path);
  // Index 1 is "/d/2", the middle entry.
  ws.Select(dlg, IDC_FILE_LIST, 1);
  ws.Click(dlg, IDC_REMOVE);
  EXPECT_EQ(Files(), (std::vector<CString>{"/d/1", "/d/3"}));
  // LB_ERR means nothing is selected, so the second Remove below has no entry to take and must
  // leave the list as it is.
  EXPECT_EQ(ws.Selection(dlg, IDC_FILE_LIST), LB_ERR);
  ws.Click(dlg, IDC_REMOVE);
  EXPECT_EQ(Files(), (std::vector<CString>{"/d/1", "/d/3"}));
  // The last chosen path stays, though its entry may be gone.
  EXPECT_EQ(dlg.m_strFilePath, CString("/d/3"));
  EXPECT_TRUE(ws.messageBoxes.empty());
}

TEST_F(FileList, RemoveAll) {
  // Remove All on an empty list is expected to do nothing and show no box.
  ws.Click(dlg, IDC_REMOVE_ALL);
  EXPECT_TRUE(Files().empty());
  for (const char* path : {"/d/1", "/d/2"}) AddFile(path);
  ws.Select(dlg, IDC_FILE_LIST, 0);
  ws.Click(dlg, IDC_REMOVE_ALL);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(ws.Selection(dlg, IDC_FILE_LIST), LB_ERR);
  EXPECT_TRUE(ws.messageBoxes.empty());
}

// A path the system would not take is not listed, and the user is told.
TEST_F(FileList, APathMustFitThePathBuffer) {
  // "fits" is 1 + (longest - 1) = longest characters, and "tooLong" is 8 + (longest - 7) = longest
  // + 1; with a buffer of 260, those are 259 and 260.
  const int longest = AfxGetSystem().MaxPathBuffer() - 1;
  const std::string fits = "/" + std::string(static_cast<std::size_t>(longest - 1), 'a');
  const std::string tooLong = "/folder/" + std::string(static_cast<std::size_t>(longest - 7), 'b');
  AddFile(fits);
  EXPECT_TRUE(ws.messageBoxes.empty());
  AddFile(tooLong);
  ASSERT_EQ(Files().size(), 1u);
  EXPECT_EQ(Files()[0].GetLength(), longest);
  EXPECT_EQ(dlg.m_strFilePath, CString(fits));
  ASSERT_EQ(ws.messageBoxes.size(), 1u);
  // The box shows the loaded text, a blank line, and then the rejected path as PathForBox lays it
  // out.
  EXPECT_EQ(ws.messageBoxes[0].text, LoadText(AFX_IDS_FILE_PATH_TOO_LONG) + "\n\n" + PathForBox(CString(tooLong)));
  EXPECT_EQ(ws.messageBoxes[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(ws.messageBoxes[0].owner, &dlg);
}

TEST_F(FileList, APaintWhileTheDialogIsUpClearsThePresetSelection) {
  SelectPreset(".txt");
  // The answer runs while the open-file call is still in progress, so this paint happens with the
  // file dialog up.
  ws.AnswerOpenFile([&](const ScriptedWindowSystem::OpenFileCall&) {
    ws.Paint(dlg);
    return std::optional<CString>("/data/a.txt");
  });
  ws.Click(dlg, IDC_SELECT_FILE);
  EXPECT_EQ(ws.Selection(dlg, IDC_EXT_LIST), LB_ERR);
  EXPECT_EQ(Files().size(), 1u);
}

}  // namespace
