#include "platform/qt/dialog_window.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "framework/drop_target.h"
#include "framework/file_dialog.h"
#include "framework/texts.h"
#include "framework/win_app.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/icon_image.h"
#include "platform/qt/list_accessibility.h"
#include "platform/qt/text_bridge.h"

namespace {

// A message the program posted, carried to the dialog's thread.
class PostedMessageEvent : public QEvent {
 public:
  static QEvent::Type Kind() {
    static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
  }
  explicit PostedMessageEvent(const Message& message) : QEvent(Kind()), message_(message) {}
  const Message& message() const { return message_; }

 private:
  Message message_;
};

}  // namespace

DialogWindow::DialogWindow(CDialog& dialog, const DialogTemplate& dialogTemplate)
    : QDialog(nullptr, WindowFlagsFor(dialogTemplate)),
      dialog_(dialog),
      dropTarget_(dynamic_cast<CDropTarget*>(&dialog)),
      template_(dialogTemplate) {
  ReportListLabels();
  setAcceptDrops(dropTarget_ != nullptr);
  setFont(DialogFont(dialogTemplate));
  units_ = BaseUnitsOf(font());
  setWindowTitle(ToQString(dialogTemplate.caption));
  const QRect client = DialogUnitsToPixels(units_, 0, 0, dialogTemplate.cx, dialogTemplate.cy);
  setFixedSize(client.size());
  CreateControls();
  // The dialog's paint is the window system exposing the window, so watch
  // the native window rather than the widget's paint events, which also
  // come whenever a child repaints.
  winId();
  windowHandle()->installEventFilter(this);
}

DialogWindow::~DialogWindow() {
  if (QWindow* handle = windowHandle()) handle->removeEventFilter(this);
}

void DialogWindow::CreateControls() {
  controls_ = BuildControls(*this, template_, units_, [this](int id) { SendCommand(id); });
  for (const BuiltControl& control : controls_) control.widget->installEventFilter(this);
}

QWidget* DialogWindow::Control(int id) const {
  if (id == -1) return nullptr;
  for (const BuiltControl& control : controls_) {
    if (control.item->id == id) return control.widget;
  }
  return nullptr;
}

void DialogWindow::FocusFirstTabStop() {
  for (const BuiltControl& control : controls_) {
    if ((control.item->style & WS_TABSTOP) && control.widget->isEnabled()) {
      control.widget->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

int DialogWindow::RunModalLoop() {
  if (!ended_) {
    if (!hiddenByProgram_) {
      show();
      raise();
      activateWindow();
    }
    QEventLoop loop;
    loop_ = &loop;
    if (!ended_) loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
  }
  hide();
  return ended_ ? result_ : IDCANCEL;
}

void DialogWindow::EndModalLoop(int result) {
  result_ = result;
  ended_ = true;
  if (loop_ != nullptr) loop_->exit();
}

void DialogWindow::Post(const Message& message) { QCoreApplication::postEvent(this, new PostedMessageEvent(message)); }

bool DialogWindow::event(QEvent* event) {
  if (event->type() == PostedMessageEvent::Kind()) {
    const Message message = static_cast<PostedMessageEvent*>(event)->message();
    dialog_.SendMessage(message.message, message.wParam, message.lParam);
    return true;
  }
  return QDialog::event(event);
}

void DialogWindow::SetTimer(UINT id, UINT elapseMs) {
  QTimer*& timer = timers_[id];
  if (timer == nullptr) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] { dialog_.SendMessage(WM_TIMER, id); });
  }
  timer->start(static_cast<int>(elapseMs));
}

void DialogWindow::KillTimer(UINT id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // The dialog kills a timer in its own handler, inside the timer's
  // time-out: it stops at once, and goes once that time-out is delivered.
  it->second->stop();
  it->second->deleteLater();
  timers_.erase(it);
}

void DialogWindow::ShowByProgram(bool show) {
  hiddenByProgram_ = !show;
  if (!show) {
    hide();
    return;
  }
  // Before its loop runs, the loop shows it.
  if (loop_ == nullptr) return;
  this->show();
  raise();
  activateWindow();
}

bool DialogWindow::HasSystemMenu() const { return (template_.style & WS_SYSMENU) != 0; }

void DialogWindow::AppendSystemMenu(UINT flags, UINT id, const QString& text) { systemMenu_.push_back({flags, id, text}); }

void DialogWindow::OpenSystemMenu() {
  if (!HasSystemMenu() || !isEnabled()) return;
  QMenu menu(this);
  const auto addEntry = [&menu](const QString& text, UINT id) { menu.addAction(text)->setData(id); };
  if (template_.style & WS_MINIMIZEBOX) addEntry(ToQString(LoadText(AFX_IDS_SYSTEM_MINIMIZE)), SC_MINIMIZE);
  menu.addSeparator();
  addEntry(ToQString(LoadText(AFX_IDS_SYSTEM_CLOSE)), SC_CLOSE);
  for (const MenuEntry& entry : systemMenu_) {
    if (entry.flags & MF_SEPARATOR) {
      menu.addSeparator();
    } else {
      addEntry(entry.text, entry.id);
    }
  }
  const QAction* chosen = menu.exec(mapToGlobal(QPoint(0, 0)));
  if (chosen != nullptr) dialog_.SendMessage(WM_SYSCOMMAND, chosen->data().toUInt());
}

void DialogWindow::SetIcon(int slot, HICON icon) {
  (slot == ICON_BIG ? bigIcon_ : smallIcon_) = icon;
  QIcon windowIcon;
  if (bigIcon_ != nullptr) windowIcon.addPixmap(IconPixmap(bigIcon_));
  if (smallIcon_ != nullptr) windowIcon.addPixmap(IconPixmap(smallIcon_).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  setWindowIcon(windowIcon);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle()) {
    if (event->type() == QEvent::Expose && windowHandle()->isExposed()) SendPaint();
    return false;
  }
  if (event->type() == QEvent::KeyPress) return HandleKey(*static_cast<QKeyEvent*>(event));
  // The edit box takes dropped text itself; files dropped anywhere on the
  // dialog are the dialog's.
  const QEvent::Type type = event->type();
  const bool dragOrDrop = type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
  if (dragOrDrop && dropTarget_ != nullptr && static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
    return HandleDrop(*static_cast<QDropEvent*>(event));
  }
  return false;
}

void DialogWindow::dragEnterEvent(QDragEnterEvent* event) { HandleDrop(*event); }
void DialogWindow::dragMoveEvent(QDragMoveEvent* event) { HandleDrop(*event); }
void DialogWindow::dropEvent(QDropEvent* event) { HandleDrop(*event); }

std::optional<std::vector<CString>> DialogWindow::DroppedFiles(const QMimeData& data) const {
  std::vector<std::optional<CString>> paths;
  for (const QUrl& url : data.urls()) {
    paths.push_back(url.isLocalFile() ? ProgramPath(url.toLocalFile()) : std::nullopt);
  }
  return FilesOfDrop(dialog_, paths);
}

bool DialogWindow::HandleDrop(QDropEvent& event) {
  // The files are copied from, never moved or linked: a source that only
  // lets them go is refused, and the pointer says so.
  std::optional<std::vector<CString>> files;
  if (event.possibleActions() & Qt::CopyAction) files = DroppedFiles(*event.mimeData());
  if (!files) {
    event.ignore();
    return true;
  }
  event.setDropAction(Qt::CopyAction);
  event.accept();
  if (event.type() == QEvent::Drop) {
    HandFilesToDialog(dialog_, std::move(*files));
  }
  return true;
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  // Not QDialog's: it would reject on Escape and press its own default button.
  if (!HandleKey(*event)) QWidget::keyPressEvent(event);
}

bool DialogWindow::HandleKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      SendCommand(EnterCommandId());
      return true;
    case Qt::Key_Escape:
      SendCommand(IDCANCEL);
      return true;
    case Qt::Key_F1:
      if (modifiers != Qt::NoModifier) return false;
      dialog_.SendMessage(WM_HELP);
      return true;
    case Qt::Key_Space:
      if (modifiers != Qt::AltModifier) return false;
      OpenSystemMenu();
      return true;
    default:
      return false;
  }
}

int DialogWindow::EnterCommandId() const {
  const QWidget* focus = focusWidget();
  for (const BuiltControl& control : controls_) {
    if (control.widget == focus && IsPushButton(*control.item)) return control.item->id;
  }
  for (const BuiltControl& control : controls_) {
    if (IsDefaultButton(*control.item)) return control.item->id;
  }
  return IDOK;
}

void DialogWindow::SendCommand(int id) {
  dialog_.SendMessage(WM_COMMAND, MakeCommandParam(static_cast<UINT>(id), BN_CLICKED));
}

void DialogWindow::SendPaint() {
  if (painting_) return;
  painting_ = true;
  dialog_.SendMessage(WM_PAINT);
  painting_ = false;
}

void DialogWindow::mousePressEvent(QMouseEvent* event) {
  // Only presses on the dialog's background reach here: the controls take
  // their own.
  if (event->button() == Qt::RightButton) {
    OpenSystemMenu();
    return;
  }
  QDialog::mousePressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  // The close box is a request, also to a window disabled by a box over it:
  // the program decides.
  event->ignore();
  dialog_.SendMessage(WM_CLOSE);
}

void DialogWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Some window systems keep a minimised window exposed and send no expose
  // on restore; the dialog must still paint as it comes back.
  if ((change->oldState() & Qt::WindowMinimized) && !isMinimized() && windowHandle()->isExposed()) SendPaint();
}
