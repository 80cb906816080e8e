// Files from a file manager dropped on the main window, and files named on
// the command line, in real windows. That no drop is taken while a box
// keeps the window disabled is the window-system contract's
// (tests/window_contract/).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <QtTest/QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/drop_target.h"
#include "platform/qt/command_line.h"
#include "tests/qt/probe_dialog.h"
#include "tests/qt/qt_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct DropCase {
  const char* name;
  std::vector<const char*> items;  // names in the test folder, or whole URLs
  int control;                     // dropped on this control; 0: the dialog's background
  bool taken;
  // What the source lets the files go as. Without a copy, the source may
  // delete its files once they are dropped.
  Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
};

void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class DropTest : public QtBackendTest, public ::testing::WithParamInterface<DropCase> {};

// The pointer's answer while the files are dragged over the window, and
// what the list holds after the drop.
TEST_P(DropTest, OnlyFilesThatCanAllBeListedAreTaken) {
  const DropCase& c = GetParam();
  TempDir tmp;
  for (const char* name : {"a.txt", "b.txt"}) WriteFile(tmp / name, name);
  fs::create_directory(tmp / "sub");
  QList<QUrl> urls;
  std::vector<CString> expected;
  for (const std::string item : c.items) {
    if (item.find(':') != std::string::npos) {
      urls << QUrl(QString::fromStdString(item));
    } else {
      urls << QUrl::fromLocalFile(QString::fromStdString((tmp / item).string()));
      expected.push_back(CString((tmp / item).string()));
    }
  }
  if (!c.taken) expected.clear();
  // As file managers offer them: as links and as plain text.
  QMimeData data;
  data.setUrls(urls);
  QStringList lines;
  for (const QUrl& url : urls) lines << url.toString();
  data.setText(lines.join(u'\n'));

  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  RunModal(dlg, [&](DialogWindow& window) {
    QWidget* target = c.control ? window.Control(c.control) : &window;
    const QPoint at = c.control ? target->mapTo(&window, target->rect().center()) : QPoint(3, 3);
    const Qt::DropActions offered = c.offered;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken);
    if (c.taken) {
      EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    }
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &move);
    EXPECT_EQ(move.isAccepted(), c.taken);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &drop);
    WhenUp([&] {
      std::vector<CString> listed;
      for (int i = 0; i < dlg.List(IDC_FILE_LIST).GetCount(); ++i) {
        CString text;
        dlg.List(IDC_FILE_LIST).GetText(i, text);
        listed.push_back(text);
      }
      EXPECT_EQ(listed, expected);
      EXPECT_TRUE(dlg.GetDlgItem(IDC_EXT_EDIT)->GetWindowText().IsEmpty()) << "a path went into the edit box";
      EXPECT_EQ(FindVisible<QMessageBox>(), nullptr);
    });
  });
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    ::testing::Values(DropCase{"TwoFilesOnTheFileList", {"b.txt", "a.txt"}, IDC_FILE_LIST, true},
                      DropCase{"OnTheEditBox", {"a.txt"}, IDC_EXT_EDIT, true},
                      DropCase{"OnTheBackground", {"a.txt", "b.txt"}, 0, true},
                      DropCase{"WithAFolder", {"a.txt", "sub"}, IDC_FILE_LIST, false},
                      DropCase{"WithAFileOnTheWeb", {"a.txt", "https://example.org/c.txt"}, IDC_FILE_LIST, false},
                      DropCase{"AFileThatIsGone", {"gone.txt"}, 0, false},
                      DropCase{"OfferedOnlyToMove", {"a.txt"}, IDC_FILE_LIST, false, Qt::MoveAction},
                      DropCase{"OfferedOnlyAsALink", {"a.txt"}, IDC_FILE_LIST, false, Qt::LinkAction}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

using StartFilesTest = QtBackendTest;

// Files named when the program started are offered once the main window is
// up, and those that cannot be listed are named in one box over it.
TEST_F(StartFilesTest, ListedAtStartWithOneBoxForTheRest) {
  TempDir tmp;
  WriteFile(tmp / "a.txt", "a");
  const CString file((tmp / "a.txt").string());
  const CString folder(tmp.path().string());
  AfxSetStartFiles({file, folder});
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  DialogWindow* shown = nullptr;
  BoxAnswerer answerer({[&](QMessageBox& box) {
    shown = ws.WindowOf(&dlg);
    EXPECT_TRUE(shown != nullptr && shown->isVisible());
    EXPECT_FALSE(shown != nullptr && shown->isEnabled());
    QTest::keyClick(&box, Qt::Key_Return);
  }});
  RunModal(dlg, [&](DialogWindow&) {
    WhenUp([&] {
      ASSERT_EQ(dlg.List(IDC_FILE_LIST).GetCount(), 1);
      CString text;
      dlg.List(IDC_FILE_LIST).GetText(0, text);
      EXPECT_EQ(text, file);
    });
  });
  const QString refused = QStringLiteral("次のファイルは追加できませんでした。\n") + QString::fromStdString(tmp.path().string());
  EXPECT_EQ(answerer.seen, std::vector<QString>{refused});

  // Offered once: a later dialog starts empty.
  ProbeMainDlg second;
  App().m_pMainWnd = &second;
  RunModal(second, [&](DialogWindow&) { WhenUp([&] { EXPECT_EQ(second.List(IDC_FILE_LIST).GetCount(), 0); }); });
}

struct CommandLineCase {
  const char* name;
  std::vector<const char*> words;  // after the program's name
  int toolkitArgc;
  std::vector<std::string> files;  // relative to the current folder unless full
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, SwitchesEndAtTwoDashesAndTheRestAreFiles) {
  const CommandLineCase& c = GetParam();
  std::vector<char*> argv = {const_cast<char*>("Tolvane")};
  for (const char* word : c.words) argv.push_back(const_cast<char*>(word));
  const int argc = static_cast<int>(argv.size());
  argv.push_back(nullptr);
  CommandLine commandLine(argc, argv.data());
  EXPECT_EQ(commandLine.ToolkitArgc(), c.toolkitArgc);
  const std::string here = QFile::encodeName(QDir::currentPath()).toStdString();
  std::vector<CString> expected;
  for (const std::string& file : c.files) expected.push_back(CString(file[0] == '/' ? file : here + "/" + file));
  EXPECT_EQ(commandLine.Files(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, 1, {}},
        CommandLineCase{"FilesOnly", {"a.txt", "/data/b.txt"}, 3, {"a.txt", "/data/b.txt"}},
        CommandLineCase{
            "AfterTwoDashes", {"a.txt", "--", "-style", "c d.txt", "--"}, 2, {"a.txt", "-style", "c d.txt", "--"}},
        CommandLineCase{"TwoDashesAlone", {"--"}, 1, {}},
        CommandLineCase{"StepsAreResolved", {"./x/../a.txt", "/data/./b.txt"}, 3, {"a.txt", "/data/b.txt"}},
        CommandLineCase{"JapaneseName", {"報告書.txt"}, 2, {"報告書.txt"}},
        CommandLineCase{"NotUtf8KeepsItsBytes", {"\xFFx.txt", "/data/\xFF"}, 3, {"\xFFx.txt", "/data/\xFF"}}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

// The toolkit takes its switches out of the words before "--"; what it
// leaves are files.
TEST(CommandLineToolkitTest, FilesAreWhatTheToolkitLeft) {
  std::vector<char*> argv = {const_cast<char*>("Tolvane"), const_cast<char*>("-style"), const_cast<char*>("Fusion"),
                             const_cast<char*>("/data/a.txt"), const_cast<char*>("--"), const_cast<char*>("-style"),
                             nullptr};
  CommandLine commandLine(6, argv.data());
  ASSERT_EQ(commandLine.ToolkitArgc(), 4);
  // As the toolkit leaves them once it has read its style switch.
  argv[1] = argv[3];
  argv[2] = nullptr;
  commandLine.ToolkitArgc() = 2;
  const std::string here = QFile::encodeName(QDir::currentPath()).toStdString();
  EXPECT_EQ(commandLine.Files(), (std::vector<CString>{CString("/data/a.txt"), CString(here + "/-style")}));
}

}  // namespace
