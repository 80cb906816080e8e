/*
 * Runs the program's dialogs and message boxes in real Qt windows for tests. A single TestApp
 * records each help request with the help context of the focused dialog. BoxAnswerer checks for a
 * visible message box every 10 ms and answers each new one in turn. RunModal queues the test's
 * script on the event loop, so the script runs inside the dialog's own modal loop. QtBackendTest
 * installs its window system before each test and removes it after.
 */
#include "tests/qt/qt_test_support.h"

#include <QtTest/QTest>

const MessageMap<TestApp> TestApp::messageMap{
    &CWinApp::messageMap,
    OnCommandEntry(ID_HELP, BN_CLICKED, &TestApp::OnHelpCommand),
};
const MessageMapBase& TestApp::GetMessageMap() const { return messageMap; }

void TestApp::OnHelpCommand() {
  const CWnd* focus = AfxGetWindowSystem().GetFocusDialog();
  // With no focused dialog, 0 is recorded, so a test can still count the request.
  helpContexts.push_back(focus ? focus->GetHelpContext() : 0);
}

TestApp& App() {
  static TestApp app;
  return app;
}

void ClickThroughWindow(QWidget& control) {
  QWidget* window = control.window();
  const QPoint at = control.mapTo(window, control.rect().center());
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

BoxAnswerer::BoxAnswerer(std::deque<std::function<void(QMessageBox&)>> answers) : answers_(std::move(answers)) {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

void BoxAnswerer::Poll() {
  QMessageBox* box = FindVisible<QMessageBox>();
  // A box that has been answered stays in current_ while it is up, so it takes one answer however
  // many ticks see it. Once the answers run out, later boxes are left alone.
  if (box == nullptr || box == current_ || answers_.empty()) return;
  current_ = box;
  seen.push_back(box->text());
  auto answer = std::move(answers_.front());
  answers_.pop_front();
  answer(*box);
}

void WhenUp(std::function<void()> fn) { QTimer::singleShot(0, qApp, std::move(fn)); }

void QtBackendTest::SetUp() {
  App().helpContexts.clear();
  App().m_pMainWnd = nullptr;
  App().m_strAppName = "Tolvane";
  AfxSetWindowSystem(&ws);
}

void QtBackendTest::TearDown() {
  App().m_pMainWnd = nullptr;
  AfxSetWindowSystem(nullptr);
}

int QtBackendTest::RunModal(CDialog& dialog, const std::function<void(DialogWindow&)>& script) {
  // Steps still pending when the dialog ends die with this scope.
  QObject scope;
  QTimer::singleShot(0, &scope, [this, &dialog, &scope, script] {
    DialogWindow* window = ws.WindowOf(&dialog);
    if (window == nullptr) {
      ADD_FAILURE() << "the dialog has no window";
      return;
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    script(*window);
    // Checked once the loop had its turn: a dialog the script ended is gone by then.
    QTimer::singleShot(0, &scope, [this, &dialog] {
      // kLeftOpen (-2) lets a test tell a dialog the script left open from one the script ended
      // with a real result.
      if (DialogWindow* still = ws.WindowOf(&dialog)) still->EndModalLoop(kLeftOpen);
    });
  });
  return dialog.DoModal();
}
