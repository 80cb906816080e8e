#include "platform/qt/owned_window.h"

#include <QDialog>
#include <QCoreApplication>
#include <QEventLoop>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

OwnedWindow::OwnedWindow(QWidget& window, QWidget* owner) : window_(window), owner_(owner) {
  if (owner == nullptr) return;
  window_.winId();
  if (QWindow* handle = window_.windowHandle(); handle && owner->windowHandle()) {
    handle->setTransientParent(owner->windowHandle());
  }
  ownerFocus_ = owner->focusWidget();
  if (owner->isEnabled()) {
    owner->setEnabled(false);
    disabledOwner_ = true;
  }
}

OwnedWindow::~OwnedWindow() {
  if (owner_.isNull()) return;
  if (disabledOwner_) owner_->setEnabled(true);
  owner_->activateWindow();
  if (!ownerFocus_.isNull()) ownerFocus_->setFocus(Qt::ActiveWindowFocusReason);
}

QRect OwnerOutline(const QRect& frame, const QRect& client) {
  // The toolkit asks the window manager for the frame once and keeps the
  // answer; asked while the manager is still building the frame, it keeps a
  // 1x1 box at the window's corner for good. A frame always encloses its
  // window, so one that does not is a stale answer, and the window itself is
  // the better outline.
  return frame.contains(client) ? frame : client;
}

QPoint CentredPosition(const QRect& window, const QRect& area, const QRect& screen) {
  QRect placed = window;
  placed.moveCenter(area.center());
  if (!screen.isEmpty()) {
    // Never push the caption off the screen, where it could not be dragged back.
    placed.moveLeft(qMax(screen.left(), qMin(placed.left(), screen.right() - placed.width() + 1)));
    placed.moveTop(qMax(screen.top(), qMin(placed.top(), screen.bottom() - placed.height() + 1)));
  }
  return placed.topLeft();
}

void OwnedWindow::Centre() {
  QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
  const QRect bounds = screen ? screen->availableGeometry() : QRect();
  const QRect area = owner_ ? OwnerOutline(owner_->frameGeometry(), owner_->geometry()) : bounds;
  if (area.isEmpty()) return;
  window_.move(CentredPosition(window_.frameGeometry(), area, bounds));
}

namespace {

// Closing a box or dialog uncovers its owner, and the toolkit may deliver
// that expose while the box's loop winds down, before the call returns. The
// program reads its controls right after such a call (the preset selection
// after the folder chooser) and repaints only refill them later, so the
// owner's expose is held and posted again: it arrives once the program is
// back in an event loop. Windows delivers it there too: a box's window is
// destroyed only after its loop has ended.
class HeldExpose : public QObject {
 public:
  explicit HeldExpose(QWidget* owner) : owner_(owner && owner->windowHandle() ? owner->windowHandle() : nullptr) {}
  ~HeldExpose() override {
    if (owner_.isNull()) return;
    owner_->removeEventFilter(this);
    if (held_) QCoreApplication::postEvent(owner_, new QExposeEvent(QRegion(QRect(QPoint(0, 0), owner_->size()))));
  }
  void Start() {
    if (!owner_.isNull()) owner_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::Expose) return false;
    held_ = true;
    return true;
  }

 private:
  QPointer<QWindow> owner_;
  bool held_ = false;
};

}  // namespace

int RunOwnedDialog(QDialog& dialog, QWidget* owner) {
  OwnedWindow owned(dialog, owner);
  HeldExpose heldExpose(owner);
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, [&loop, &heldExpose] {
    heldExpose.Start();
    loop.quit();
  });
  // Some of the toolkit's boxes make themselves application-modal, which
  // would block every window, also those a box without owner leaves usable;
  // the owner is disabled above instead.
  dialog.setWindowModality(Qt::NonModal);
  dialog.adjustSize();
  owned.Centre();
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  if (dialog.isVisible()) loop.exec(QEventLoop::DialogExec);
  return dialog.result();
}
