// Long paths in real windows on Linux, where PATH_MAX (4,096 bytes) is the
// system's limit: a file 4,000 bytes deep chosen in the open-file dialog is
// listed and copied into a folder as deep, chosen in the folder chooser;
// a file named past the limit is refused in a box that names it.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <climits>
#include <filesystem>
#include <string>

#include "framework/file_dialog.h"
#include "framework/texts.h"
#include "probe_dialog.h"
#include "qt_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A folder in root whose path is exactly length bytes, made with every
// folder on the way.
std::string MakeDeepFolder(const fs::path& root, std::size_t length) {
  std::string path = root.string();
  const std::string level = "/a-folder-of-thirty-characters";
  while (length > path.size() + level.size() + 1) path += level;
  path += "/" + std::string(length - path.size() - 1, 'x');
  fs::create_directories(path);
  return path;
}

void Press(QMessageBox& box, const QString& label) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == label) QTest::mouseClick(button, Qt::LeftButton);
  }
}

// Answers the next file dialog with the text typed into its name box.
void TypeIntoNextFileDialog(const std::string& typed) {
  WhenUp([typed] {
    QFileDialog* files = FindVisible<QFileDialog>();
    ASSERT_NE(files, nullptr);
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(typed));
    static_cast<QDialog*>(files)->accept();
  });
}

using LongPathsWindowTest = QtBackendTest;

TEST_F(LongPathsWindowTest, AFile4000BytesDeepIsListedAndCopiedAndOnePastTheLimitIsNamedInABox) {
  TempDir tmp;
  const std::string source = MakeDeepFolder(tmp / "from", 4000) + "/report.txt";
  const std::string destination = MakeDeepFolder(tmp / "to", 4000);
  WriteFile(source, "the source's bytes");
  std::string tooLong = MakeDeepFolder(tmp / "far", 4000);
  while (tooLong.size() < PATH_MAX) tooLong += "/beyond";
  tooLong += "/report.txt";

  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  BoxAnswerer answerer({
      [](QMessageBox& box) { Press(box, QStringLiteral("OK")); },
      [](QMessageBox& box) { Press(box, QStringLiteral("OK")); },
  });
  RunModal(dlg, [&](DialogWindow& window) {
    TypeIntoNextFileDialog(source);
    ClickThroughWindow(*window.Control(IDC_SELECT_FILE));
    EXPECT_EQ(dlg.List(IDC_FILE_LIST).GetCount(), 1);

    // Past PATH_MAX: no file there can be opened, and the user is told.
    TypeIntoNextFileDialog(tooLong);
    ClickThroughWindow(*window.Control(IDC_SELECT_FILE));
    EXPECT_EQ(dlg.List(IDC_FILE_LIST).GetCount(), 1);

    // A typed extension: a repaint while the chooser is up keeps it.
    dlg.GetDlgItem(IDC_EXT_EDIT)->SetWindowText("doc");
    WhenUp([&] {
      QFileDialog* chooser = FindVisible<QFileDialog>();
      ASSERT_NE(chooser, nullptr);
      chooser->setDirectory(QString::fromStdString(destination));
      static_cast<QDialog*>(chooser)->accept();
    });
    ClickThroughWindow(*window.Control(IDC_CONVERT));
  });

  ASSERT_EQ(answerer.seen.size(), 2u);
  EXPECT_EQ(answerer.seen[0], QString::fromStdString((LoadText(AFX_IDS_FILE_PATH_TOO_LONG) + "\n\n" +
                                                      PathForBox(CString(tooLong))).bytes()));
  // Named by its beginning, its last folder and its name.
  const QString shown = answerer.seen[0].mid(answerer.seen[0].indexOf(u'/')).remove(u'\n');
  const QString beginning = shown.left(shown.indexOf(u'…'));
  EXPECT_TRUE(shown.endsWith(QStringLiteral("…beyond/report.txt"))) << shown.toStdString();
  EXPECT_TRUE(beginning.endsWith(u'/') && QString::fromStdString(tooLong).startsWith(beginning)) << shown.toStdString();
  EXPECT_EQ(answerer.seen[1], QStringLiteral("ファイルreportの変換が完了しました。"));
  EXPECT_EQ(dlg.m_strDestDir, CString(destination));
  EXPECT_EQ(ReadFile(destination + "/report.doc"), "the source's bytes");
}

}  // namespace
