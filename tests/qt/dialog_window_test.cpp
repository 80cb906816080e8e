// Dialogs from templates in real Qt windows: geometry from the font's base
// units, focus and keys, closing, the system menu, when the dialog paints,
// and its timers.
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/qt/probe_dialog.h"
#include "tests/qt/qt_test_support.h"

namespace {

// qobject_cast yields null when the control with that id is not a QListWidget, so callers use this
// only for the two list box ids.
QListWidget* ListWidget(DialogWindow& window, int id) { return qobject_cast<QListWidget*>(window.Control(id)); }
QLineEdit* EditWidget(DialogWindow& window) { return qobject_cast<QLineEdit*>(window.Control(IDC_EXT_EDIT)); }

// Finds a control that has no id by its exact text; the first match in findChildren order wins,
// and null means no label carries that text.
QLabel* LabelWithText(DialogWindow& window, const QString& text) {
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->text() == text) return label;
  }
  return nullptr;
}

// The control with the id, or for id -1 the label with the text.
QWidget* ControlOf(DialogWindow& window, int id, const char* text) {
  // Rows of kMainControls mark id-less labels with -1, and their UTF-8 text is turned into a
  // QString before the comparison.
  return id == -1 ? LabelWithText(window, QString::fromUtf8(text)) : window.Control(id);
}

// Horizontal dialog units are quarters of the base width and vertical ones eighths of the base
// height, rounded to the nearest pixel; for example 279 units with baseX 6 give 279 * 6 / 4 =
// 418.5, which lround makes 419.
int ToPixels(int dialogUnits, int baseUnit, int divisor) {
  return static_cast<int>(std::lround(dialogUnits * static_cast<double>(baseUnit) / divisor));
}

// The open dialog window that is not the given one.
DialogWindow* OtherDialogWindow(const DialogWindow& window) {
  // With more than two dialogs open, the one returned depends on the order of topLevelWidgets; the
  // tests that use it open just one other.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<DialogWindow*>(widget);
    if (dialog != nullptr && dialog != &window && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// One control's expected rectangle, taken from the main dialog's template.
struct Placement {
  int id;
  const char* label;  // for controls without id
  int x, y, cx, cy;   // dialog units
};

// Eleven rows, one per direct child of the window; the test also checks that count, so any extra
// top-level widget fails it.
const Placement kMainControls[] = {
    {IDC_FILE_LIST, nullptr, 7, 22, 174, 125},  {IDC_EXT_LIST, nullptr, 186, 22, 33, 97},
    {IDC_SELECT_FILE, nullptr, 226, 22, 46, 17}, {IDC_CONVERT, nullptr, 226, 97, 46, 17},
    {-1, "変換ファイル", 71, 7, 48, 10},           {-1, "拡張子", 189, 7, 23, 11},
    {IDC_REMOVE, nullptr, 226, 47, 46, 17},      {IDC_EXIT, nullptr, 226, 122, 46, 17},
    {IDC_REMOVE_ALL, nullptr, 226, 72, 46, 17},  {IDC_EXT_EDIT, nullptr, 186, 135, 33, 13},
    {-1, "指定", 195, 123, 15, 11},
};

using DialogWindowTest = QtBackendTest;

TEST_F(DialogWindowTest, MainDialogLaysOutItsElevenControlsInTheFontsBaseUnits) {
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  RunModal(dlg, [](DialogWindow& window) {
    // ＭＳ Ｐゴシック is not on this system; its metric twin stands in.
    EXPECT_EQ(QFontInfo(window.font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(window.font().pixelSize(), 12);
    const QFontMetrics metrics(window.font());
    // The base width is the mean advance of the 52 Latin letters, rounded; an advance of 312
    // pixels gives 6.
    const int baseX =
        static_cast<int>(std::lround(metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0));
    const int baseY = metrics.height();
    // These lower bounds keep the geometry checks from running against degenerate font metrics.
    ASSERT_GT(baseX, 3);
    ASSERT_GT(baseY, 8);

    // The window's own size is the template's 279 by 155 dialog units converted the same way as
    // each control.
    EXPECT_EQ(window.size(), QSize(ToPixels(279, baseX, 4), ToPixels(155, baseY, 8)));
    for (const Placement& p : kMainControls) {
      SCOPED_TRACE(p.label ? p.label : std::to_string(p.id).c_str());
      QWidget* control = ControlOf(window, p.id, p.label);
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->geometry(),
                QRect(ToPixels(p.x, baseX, 4), ToPixels(p.y, baseY, 8), ToPixels(p.cx, baseX, 4), ToPixels(p.cy, baseY, 8)));
      EXPECT_TRUE(control->isVisible());
    }
    EXPECT_EQ(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), static_cast<qsizetype>(std::size(kMainControls)));

    // Equal minimum and maximum sizes fix the window's size, which goes with the missing maximise
    // button.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window.windowType(), Qt::Window);  // its own task-bar entry
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tolvane"));
    EXPECT_FALSE(window.windowIcon().isNull());
    QPushButton* exitButton = qobject_cast<QPushButton*>(window.Control(IDC_EXIT));
    ASSERT_NE(exitButton, nullptr);
    EXPECT_EQ(exitButton->text(), QStringLiteral("終了"));
    EXPECT_FALSE(exitButton->autoDefault());
  });
}

TEST_F(DialogWindowTest, FocusStartsOnTheFileListAndTabFollowsTheTemplateOrder) {
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  RunModal(dlg, [](DialogWindow& window) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.focusWidget(), window.Control(IDC_FILE_LIST));
    // Tab walks the template order from the file list and wraps back to it after the edit box; the
    // three labels never take focus.
    const int expected[] = {IDC_EXT_LIST, IDC_SELECT_FILE, IDC_CONVERT, IDC_REMOVE,
                            IDC_EXIT,     IDC_REMOVE_ALL,  IDC_EXT_EDIT, IDC_FILE_LIST};
    for (int id : expected) {
      QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(window.focusWidget(), window.Control(id)) << "expected control " << id;
    }
  });
}

struct KeyCase {
  const char* name;
  int focusId;
  Qt::Key key;
  // The value DoModal returned, or kLeftOpen when the key left the dialog running.
  int result;         // of DoModal
  bool savesEdit;     // m_strExtInput took the typed text
  // The file list's count after the key; the test puts exactly one file in it.
  int filesLeft;      // of the one file in the list
};

class DialogKeyTest : public QtBackendTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, KeyEndsOrClicksAsOnTheDesktop) {
  const KeyCase& c = GetParam();
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  const int result = RunModal(dlg, [&](DialogWindow& window) {
    dlg.List(IDC_FILE_LIST).InsertString(-1, "/tmp/a.txt");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Text is typed before focus moves, so savesEdit shows whether the key took the dialog's data
    // from its controls.
    QTest::keyClicks(EditWidget(window), " .Ab");
    window.Control(c.focusId)->setFocus();
    QTest::keyClick(window.focusWidget(), c.key);
    // Checked inside the run, while the list widget still exists.
    EXPECT_EQ(ListWidget(window, IDC_FILE_LIST)->count(), c.filesLeft);
  });
  EXPECT_EQ(result, c.result);
  // Only the keys that end with IDOK copy the typed text into m_strExtInput; the cancelling keys
  // leave it empty.
  EXPECT_EQ(dlg.m_strExtInput, CString(c.savesEdit ? " .Ab" : ""));
}

// Enter in the list or the edit box, and on the exit button, ends with IDOK; Enter on the
// remove-all button clicks it instead, emptying the list and leaving the dialog open; Escape
// cancels wherever focus is.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    ::testing::Values(KeyCase{"EnterInFileList", IDC_FILE_LIST, Qt::Key_Return, IDOK, true, 1},
                      KeyCase{"KeypadEnterInEdit", IDC_EXT_EDIT, Qt::Key_Enter, IDOK, true, 1},
                      KeyCase{"EnterOnRemoveAll", IDC_REMOVE_ALL, Qt::Key_Return, QtBackendTest::kLeftOpen, false, 0},
                      KeyCase{"EnterOnExit", IDC_EXIT, Qt::Key_Return, IDOK, true, 1},
                      KeyCase{"EscapeInEdit", IDC_EXT_EDIT, Qt::Key_Escape, IDCANCEL, false, 1},
                      KeyCase{"EscapeOnButton", IDC_SELECT_FILE, Qt::Key_Escape, IDCANCEL, false, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(DialogWindowTest, CloseBoxGoesThroughOnSysCommandAndCancels) {
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  const int result = RunModal(dlg, [](DialogWindow& window) {
    QTest::keyClicks(qobject_cast<QLineEdit*>(window.Control(IDC_EXT_EDIT)), "doc");
    window.close();
  });
  EXPECT_EQ(result, IDCANCEL);
  // Closing the window is routed as exactly one SC_CLOSE system command, and the "doc" typed
  // before it is not saved.
  EXPECT_EQ(dlg.sysCommands, std::vector<UINT>{SC_CLOSE});
  EXPECT_EQ(dlg.m_strExtInput, CString(""));
}

TEST_F(DialogWindowTest, SystemMenuOffersMinimiseCloseAndTheAboutEntry) {
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  QStringList entries;
  RunModal(dlg, [&](DialogWindow& window) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The step is armed before Alt+Space so that it runs while the system menu is open.
    WhenUp([&] {
      QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      // The menu opens at the window's top-left corner in global coordinates.
      EXPECT_EQ(menu->pos(), window.mapToGlobal(QPoint(0, 0)));
      for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) entries << action->text();
      }
      menu->close();
    });
    QTest::keyClick(window.focusWidget(), Qt::Key_Space, Qt::AltModifier);

    // The dialog's background opens the same menu; minimise is the first entry.
    WhenUp([&] {
      QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().front()).center());
    });
    // A right click on the dialog's background at (3, 3), away from every control, opens the same
    // menu.
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_TRUE(dlg.IsIconic());
    // Restoring the window lets the run end normally after the minimise.
    window.showNormal();
  });
  // Separators are skipped, leaving three entries in this order.
  EXPECT_EQ(entries, (QStringList{QStringLiteral("最小化(&N)"), QStringLiteral("閉じる(&C)"),
                                  QStringLiteral("Tolvane のﾊﾞｰｼﾞｮﾝ情報(&A)...")}));
  // Closing the menu at 499 without a choice sends no command, so only the minimise is recorded.
  EXPECT_EQ(dlg.sysCommands, std::vector<UINT>{SC_MINIMIZE});
}

TEST_F(DialogWindowTest, AboutEntryOpensTheAboutBoxOverTheDisabledMainDialog) {
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  bool aboutWasUp = false;
  RunModal(dlg, [&](DialogWindow& window) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    WhenUp([&] {
      QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      // Nested because the about box exists only after its entry has been clicked; this step is
      // armed first and runs once the box is up.
      WhenUp([&] {
        DialogWindow* about = OtherDialogWindow(window);
        ASSERT_NE(about, nullptr);
        ASSERT_NE(about, &window);
        aboutWasUp = true;
        EXPECT_FALSE(window.isEnabled());
        EXPECT_EQ(about->windowTitle(), QStringLiteral("Tolvane ﾊﾞｰｼﾞｮﾝ情報"));
        EXPECT_EQ(about->windowType(), Qt::Dialog);
        EXPECT_NE(LabelWithText(*about, QStringLiteral("Tolvane Ver 1.93")), nullptr);
        const QList<QLabel*> labels = about->findChildren<QLabel*>();
        const bool hasIcon = std::any_of(labels.begin(), labels.end(),
                                         [](QLabel* l) { return l->pixmap().size() == QSize(32, 32); });
        EXPECT_TRUE(hasIcon);
        // Help asks for the about box's context, whichever window gets F1.
        QTest::keyClick(about->focusWidget() ? about->focusWidget() : about, Qt::Key_F1);
        QTest::keyClick(about->focusWidget() ? about->focusWidget() : about, Qt::Key_Return);
      });
      QAction* aboutEntry = menu->actions().back();
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(aboutEntry).center());
    });
    QTest::keyClick(window.focusWidget(), Qt::Key_Space, Qt::AltModifier);
    // The main dialog is enabled again once the about box has returned.
    EXPECT_TRUE(window.isEnabled());
    QTest::keyClick(window.focusWidget(), Qt::Key_F1);
  });
  EXPECT_TRUE(aboutWasUp);
  // The about entry reaches the dialog's system-command handler as IDM_ABOUTBOX.
  EXPECT_EQ(dlg.sysCommands, std::vector<UINT>{IDM_ABOUTBOX});
  EXPECT_EQ(App().helpContexts, (std::vector<DWORD>{HID_BASE_RESOURCE + IDD_ABOUTBOX, HID_BASE_RESOURCE + IDD_MAIN}));
}

TEST_F(DialogWindowTest, OnlyTheWindowSystemsExposeRefillsThePresets) {
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  RunModal(dlg, [&](DialogWindow& window) {
    QListWidget* presets = ListWidget(window, IDC_EXT_LIST);
    ASSERT_EQ(presets->count(), 18);
    EXPECT_EQ(presets->item(0)->text(), QStringLiteral(".txt"));
    EXPECT_EQ(presets->item(1)->text(), QStringLiteral(".doc"));
    EXPECT_EQ(presets->verticalScrollBar()->value(), 0);  // shown from the top
    // Clicks the third preset and requires the selection to land on index 2 before anything else
    // is checked.
    const auto selectPreset = [&] {
      QTest::mouseClick(presets->viewport(), Qt::LeftButton, {}, presets->visualItemRect(presets->item(2)).center());
      ASSERT_EQ(dlg.List(IDC_EXT_LIST).GetCurSel(), 2);
    };
    selectPreset();
    const int paints = dlg.paints;

    // A button under the mouse, and repaints of the controls and the dialog.
    auto* remove = qobject_cast<QPushButton*>(window.Control(IDC_REMOVE));
    QTest::mouseMove(remove);
    remove->repaint();
    presets->viewport()->repaint();
    window.repaint();
    QTest::mouseClick(remove, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dlg.List(IDC_EXT_LIST).GetCurSel(), 2);
    // Hovering, repainting the widgets and clicking Remove neither call the dialog's paint handler
    // nor clear the preset selection.
    EXPECT_EQ(dlg.paints, paints);

    // A restore after a minimise exposes the window again; the exposure refills the presets,
    // clearing the selection while the count stays 18.
    dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(dlg.IsIconic());
    dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    QApplication::processEvents();
    EXPECT_FALSE(dlg.IsIconic());
    EXPECT_EQ(dlg.List(IDC_EXT_LIST).GetCurSel(), LB_ERR);
    EXPECT_EQ(presets->count(), 18);

    selectPreset();
    // An expose event sent straight to the window handle clears the selection the same way.
    QExposeEvent expose(QRegion(QRect(QPoint(0, 0), window.size())));
    QCoreApplication::sendEvent(window.windowHandle(), &expose);
    EXPECT_EQ(dlg.List(IDC_EXT_LIST).GetCurSel(), LB_ERR);
  });
}

// A dialog whose timer handler the test writes; it starts its timer as
// it starts, and ends on its own once the test's bound has passed.
class TimerProbeDlg : public CDialog {
 public:
  // Borrows the about box template, with no parent window.
  TimerProbeDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}
  const MessageMapBase& GetMessageMap() const override { return messageMap; }
  static const MessageMap<TimerProbeDlg> messageMap;

  std::function<void(TimerProbeDlg&, UINT id)> onTimer;
  static constexpr UINT kFirst = 7;
  static constexpr UINT kSecond = 9;
  // The 10-second kBound timer ends the dialog with kLeftOpen, so a run whose killed timer is
  // never deleted still ends, and the IDOK check at 669 fails with its message.
  static constexpr UINT kBound = 99;

 protected:
  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    SetTimer(kFirst, 10);
    SetTimer(kBound, 10000);
    return true;
  }
  void OnTimerTick(UINT id, LPARAM /*lParam*/) {
    // kBound is handled here, so the test's onTimer never sees it.
    if (id == kBound) {
      EndDialog(QtBackendTest::kLeftOpen);
    } else if (onTimer) {
      onTimer(*this, id);
    }
  }
};

// Chains to CDialog's map and routes timer messages to OnTimerTick.
const MessageMap<TimerProbeDlg> TimerProbeDlg::messageMap{
    &CDialog::messageMap,
    OnTimerEntry(&TimerProbeDlg::OnTimerTick),
};

// The window's toolkit timers, by the order they were made.
std::vector<QTimer*> TimersOf(const CDialog& dialog, QtWindowSystem& ws) {
  DialogWindow* window = ws.WindowOf(&dialog);
  if (window == nullptr) return {};
  // Only direct children are searched; a window without a toolkit window gives an empty list.
  const QList<QTimer*> timers = window->findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
  return {timers.begin(), timers.end()};
}

// The progress window stops its timer in the timer's own handler. The timer
// stops at once and ticks no more, a timer of the same or another id can be
// started right there, and the toolkit's timer object is deleted only once
// its time-out has been delivered, never inside it.
TEST_F(DialogWindowTest, ATimerKilledInItsOwnHandlerStopsAtOnceAndIsDeletedAfterwards) {
  TimerProbeDlg dlg;
  std::vector<UINT> ticks;
  QPointer<QTimer> first;
  bool inHandler = false;
  bool deletedInItsHandler = false;
  dlg.onTimer = [&](TimerProbeDlg& d, UINT id) {
    ticks.push_back(id);
    // On the first tick the toolkit timer is kept in a QPointer, which turns null once it is
    // destroyed; the destroyed signal records whether that happened while inHandler was set.
    if (id == TimerProbeDlg::kFirst && first.isNull()) {
      const std::vector<QTimer*> timers = TimersOf(d, ws);
      ASSERT_FALSE(timers.empty());
      first = timers.front();
      QObject::connect(first, &QObject::destroyed, [&] { deletedInItsHandler = inHandler; });
    }
    // On the third kFirst tick the handler kills kFirst, starts kSecond at 30 ms, then starts and
    // kills kFirst again, all inside the time-out; inHandler brackets these calls so a deletion
    // during them is flagged.
    if (id == TimerProbeDlg::kFirst && ticks.size() == 3) {
      inHandler = true;
      d.KillTimer(TimerProbeDlg::kFirst);
      d.SetTimer(TimerProbeDlg::kSecond, 30);
      d.SetTimer(TimerProbeDlg::kFirst, 10);
      d.KillTimer(TimerProbeDlg::kFirst);
      inHandler = false;
    } else if (id == TimerProbeDlg::kSecond && first.isNull()) {
      d.EndDialog(IDOK);
    }
  };
  EXPECT_EQ(dlg.DoModal(), IDOK) << "the killed timer was never deleted";
  EXPECT_FALSE(deletedInItsHandler) << "the timer was deleted inside its own time-out";
  // The first four ticks must be three of kFirst and then kSecond.
  ASSERT_GE(ticks.size(), 4u);
  EXPECT_EQ(std::vector<UINT>(ticks.begin(), ticks.begin() + 4),
            (std::vector<UINT>{TimerProbeDlg::kFirst, TimerProbeDlg::kFirst, TimerProbeDlg::kFirst,
                               TimerProbeDlg::kSecond}));
  // Exactly three kFirst ticks in all show that neither the killed timer nor the restarted and
  // killed one ticked again.
  EXPECT_EQ(std::count(ticks.begin(), ticks.end(), TimerProbeDlg::kFirst), 3) << "a killed timer ticked";
}

}  // namespace
