// The contract's user on the Qt back end, on the offscreen platform: the
// script runs inside the dialog's loop, acts are the toolkit's own events,
// and waiting lets the loop take them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtTest/QTest>
#include <utility>

#include "platform/qt/dialog_window.h"
#include "platform/qt/qt_window_system.h"
#include "tests/window_contract/window_driver.h"

namespace {

class QtDriver final : public WindowDriver {
 public:
  QtDriver() {
    AfxSetWindowSystem(&ws_);
    boxWatch_.setInterval(10);
    QObject::connect(&boxWatch_, &QTimer::timeout, [this] { ConfirmBoxIfUp(); });
  }
  ~QtDriver() override { AfxSetWindowSystem(nullptr); }

  int Run(CDialog& dialog, const std::function<void()>& script) override {
    // Steps still pending when the dialog ends die with this scope.
    QObject scope;
    QTimer::singleShot(0, &scope, [this, &dialog, &scope, script] {
      DialogWindow* window = ws_.WindowOf(&dialog);
      if (window == nullptr) {
        ADD_FAILURE() << "the dialog has no window";
        return;
      }
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
      script();
      QTimer::singleShot(kLeftOpenAfterMs, &scope, [this, &dialog] {
        if (DialogWindow* still = ws_.WindowOf(&dialog)) {
          ADD_FAILURE() << "the script left the dialog open";
          still->EndModalLoop(kLeftOpen);
        }
      });
    });
    const int result = dialog.DoModal();
    boxWatch_.stop();
    if (std::exchange(stoppedLoops_, false)) LetLoopsRunAgain();
    return result;
  }

  void Click(CDialog& dialog, int id) override { QTest::mouseClick(Window(dialog).Control(id), Qt::LeftButton); }

  void Press(CDialog& dialog, Key key) override {
    DialogWindow& window = Window(dialog);
    QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(focus, key == Key::kEscape ? Qt::Key_Escape : Qt::Key_Return);
  }

  void Focus(CDialog& dialog, int id) override {
    DialogWindow& window = Window(dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Control(id)->setFocus(Qt::MouseFocusReason);
  }

  int FocusedControl(CDialog& dialog) override {
    const QWidget* focus = QApplication::focusWidget();
    DialogWindow& window = Window(dialog);
    for (const DialogItemTemplate& item : dialog.GetTemplate()->items) {
      if (focus != nullptr && window.Control(item.id) == focus) return item.id;
    }
    return 0;
  }

  // What the window manager does with a click on the close box, and with
  // the panel's request to close the window: it asks the window to close.
  void PressCloseBox(CDialog& dialog) override { Window(dialog).close(); }
  void RequestClose(CDialog& dialog) override { Window(dialog).close(); }

  // As a file manager drags: the drag enters the window, moves over it, and
  // is dropped there, also where the window said it would not take it (a
  // source may drop all the same).
  bool DropFiles(CDialog& dialog, const std::vector<CString>& paths) override {
    QWindow* window = Window(dialog).windowHandle();
    QMimeData data;
    QList<QUrl> urls;
    for (const CString& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path.bytes()));
    data.setUrls(urls);
    const QPoint at(3, 3);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return enter.isAccepted() && move.isAccepted() && drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
  }

  void ConfirmNextBox(std::function<void()> whileUp) override {
    whileUp_ = std::move(whileUp);
    boxWatch_.start();
  }

  // The toolkit ends every running loop when the program is made to quit.
  void StopLoop(CDialog& /*dialog*/) override {
    stoppedLoops_ = true;
    QCoreApplication::exit(0);
  }

  bool RefuseWindow(DialogTemplate& /*dialogTemplate*/, std::string& whyNot) override {
    whyNot =
        "the toolkit makes a window of every template; the back end fails only without a QApplication, "
        "which a test program of the toolkit cannot be without";
    return false;
  }

  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) override {
    return QTest::qWaitFor(condition, static_cast<int>(bound.count()));
  }

  long long Now() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

 private:
  DialogWindow& Window(CDialog& dialog) {
    DialogWindow* window = ws_.WindowOf(&dialog);
    if (window == nullptr) throw std::logic_error("the dialog has no window");
    return *window;
  }

  void ConfirmBoxIfUp() {
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* found = qobject_cast<QMessageBox*>(widget);
      if (found != nullptr && found->isVisible() && found != answered_) box = found;
    }
    if (box == nullptr) return;
    boxWatch_.stop();
    answered_ = box;
    if (const std::function<void()> whileUp = std::exchange(whileUp_, {})) whileUp();
    if (!answered_.isNull()) QTest::keyClick(box, Qt::Key_Return);
  }

  // After QCoreApplication::exit the toolkit ends each loop as soon as it
  // starts, until its main loop has run: it runs here for one turn.
  static void LetLoopsRunAgain() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }

  QtWindowSystem ws_;
  QTimer boxWatch_;
  std::function<void()> whileUp_;
  QPointer<QMessageBox> answered_;
  bool stoppedLoops_ = false;
};

}  // namespace

std::vector<DriverKind> WindowDrivers() {
  return {{"scripted", MakeScriptedDriver}, {"qt", [] { return std::unique_ptr<WindowDriver>(new QtDriver); }}};
}
