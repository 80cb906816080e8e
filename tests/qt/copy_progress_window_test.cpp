// The copy's progress window as a real Qt window: the copying thread's posts
// reach it, it appears over the disabled main dialog, which still repaints,
// its cancel button stops the run, and closing the main dialog during a copy
// cancels the copy before the dialog ends.
#include <gtest/gtest.h>

#include <QExposeEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "app/copy_progress_dlg.h"
#include "probe_dialog.h"
#include "qt_test_support.h"
#include "tests/support/held_copy.h"

namespace {

using Hold = HeldCopy::Hold;

DialogWindow* VisibleProgressWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<DialogWindow*>(widget);
    if (window && window->isVisible() && window->Dialog().GetTemplateId() == IDD_COPY_PROGRESS) return window;
  }
  return nullptr;
}

// Calls step once the progress window is up, polling the running loops.
class WhenProgressShows {
 public:
  explicit WhenProgressShows(std::function<void(DialogWindow&)> step) : step_(std::move(step)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (DialogWindow* progress = VisibleProgressWindow()) {
        timer_.stop();
        step_(*progress);
      }
    });
    timer_.start();
  }

 private:
  QTimer timer_;
  std::function<void(DialogWindow&)> step_;
};

class CopyProgressWindowTest : public QtBackendTest {
 protected:
  void StartRun(ProbeMainDlg& dlg, std::initializer_list<const char*> files) {
    for (const char* file : files) dlg.List(IDC_FILE_LIST).InsertString(-1, CString(file));
    dlg.GetDlgItem(IDC_EXT_EDIT)->SetWindowText("txt");
    dlg.UpdateData(true);
    dlg.m_strDestDir = "/out";
    dlg.RunConversion();
  }
  HeldCopy copy;
};

TEST_F(CopyProgressWindowTest, ShowsTheCopyOverTheDisabledMainDialogAndCancelStopsTheRun) {
  copy.Plan({Hold::kUntilReleased});
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  bool seen = false;
  const int result = RunModal(dlg, [&](DialogWindow& main) {
    WhenProgressShows step([&](DialogWindow& progress) {
      seen = true;
      EXPECT_FALSE(main.isEnabled());
      EXPECT_EQ(progress.windowTitle(), QStringLiteral("コピー中"));
      EXPECT_EQ(qobject_cast<QLabel*>(progress.Control(IDC_COPY_FILE))->text(), QStringLiteral("a.doc"));
      EXPECT_EQ(qobject_cast<QLabel*>(progress.Control(IDC_COPY_BYTES))->text(), QStringLiteral("2.5 MB / 10.0 MB"));
      const auto* bar = qobject_cast<QProgressBar*>(progress.Control(IDC_COPY_BAR));
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->value() * 4, bar->maximum());

      // The main dialog repaints while the copy runs, and refills its presets.
      const int paints = dlg.paints;
      dlg.List(IDC_EXT_LIST).SetCurSel(2);
      QExposeEvent expose(QRegion(QRect(QPoint(0, 0), main.size())));
      QCoreApplication::sendEvent(main.windowHandle(), &expose);
      EXPECT_EQ(dlg.paints, paints + 1);
      EXPECT_EQ(dlg.List(IDC_EXT_LIST).GetCurSel(), LB_ERR);

      auto* cancel = qobject_cast<QPushButton*>(progress.Control(IDCANCEL));
      ASSERT_NE(cancel, nullptr);
      EXPECT_EQ(cancel->text(), QStringLiteral("キャンセル"));
      QTest::mouseClick(cancel, Qt::LeftButton);
    });
    StartRun(dlg, {"/src/a.doc", "/src/b.doc"});
  });
  EXPECT_TRUE(seen);
  EXPECT_EQ(result, kLeftOpen);
  ASSERT_EQ(copy.Calls().size(), 1u);
  EXPECT_EQ(copy.Calls()[0].result, ERROR_REQUEST_ABORTED);
}

TEST_F(CopyProgressWindowTest, ClosingTheMainDialogDuringACopyCancelsItAndThenEndsTheDialog) {
  copy.Plan({Hold::kUntilReleased, Hold::kNone});
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  const int result = RunModal(dlg, [&](DialogWindow& main) {
    WhenProgressShows step([&](DialogWindow&) { main.close(); });
    StartRun(dlg, {"/src/a.doc", "/src/b.doc"});
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(copy.Calls().size(), 1u);
  EXPECT_EQ(copy.Calls()[0].result, ERROR_REQUEST_ABORTED);
}

}  // namespace
