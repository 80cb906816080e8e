/*
 * Puts the framework's windows onto Qt by keeping a list of the dialogs whose modal loops are
 * running and resolving each framework window either to one of those dialogs or to a control
 * inside one. A window that resolves to nothing is answered with an empty value, LB_ERR or no
 * action. RunModalDialog adds each dialog to the list before its init message is sent and removes
 * it before the widget is destroyed. The mutex is taken when the list changes and in PostMessage,
 * the only call here that reaches a dialog from another thread.
 */
#include "platform/qt/qt_window_system.h"

#include <QApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

#include "framework/drop_target.h"
#include "framework/win_app.h"
#include "platform/qt/common_dialogs.h"
#include "platform/qt/control_text.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/owned_window.h"
#include "platform/qt/text_bridge.h"

namespace {

// Null for a null widget or any widget that is not a list, so every list call below on such a
// control returns LB_ERR or does nothing.
QListWidget* ListOf(QWidget* widget) { return qobject_cast<QListWidget*>(widget); }

}  // namespace

QtWindowSystem::QtWindowSystem() {
  // Closing the last visible dialog must not make the toolkit quit, because dialogs run their own
  // loops one after another.
  QApplication::setQuitOnLastWindowClosed(false);
  // The toolkit's file dialog reads and writes its history, last folder and
  // view state as settings when it opens and closes; the program keeps
  // nothing between starts and reads no configuration. No file can exist
  // under /dev/null, so those settings start empty and are never written,
  // not even a folder for them.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
    }
  }
  // The user is logging out: the desktop's session manager asks the
  // program once, and the main window hears it.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // The application is the context object, so the connection lasts as long as the application.
    // The message is sent to the main window synchronously.
    QObject::connect(application, &QGuiApplication::commitDataRequest, application, [] {
      if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_QUERYENDSESSION);
    });
  }
}

QtWindowSystem::~QtWindowSystem() = default;

// Matches by the identity of the framework object each window wraps, so a window is found only
// while its modal loop runs.
DialogWindow* QtWindowSystem::WindowOf(const CWnd* dialog) const {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [dialog](const DialogWindow* window) { return &window->Dialog() == dialog; });
  return it == windows_.end() ? nullptr : *it;
}

// A dialog resolves to its own window and a child to the control built for its id in its parent
// dialog. For example, a list box in a running dialog resolves to the list widget for its template
// id. A null owner yields nullptr, which gives boxes without an owner.
QWidget* QtWindowSystem::WidgetOf(const CWnd* window) const {
  if (window == nullptr) return nullptr;
  if (DialogWindow* dialog = WindowOf(window)) return dialog;
  DialogWindow* parent = WindowOf(window->GetParent());
  return parent ? parent->Control(window->GetDlgCtrlID()) : nullptr;
}

// Without a widget application there is no window to show, so the call returns -1.
int QtWindowSystem::RunModalDialog(CDialog& dialog, const DialogTemplate& dialogTemplate, CWnd* owner) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return -1;
  auto window = std::make_unique<DialogWindow>(dialog, dialogTemplate);
  {
    const std::lock_guard<std::mutex> lock(windowsMutex_);
    windows_.push_back(window.get());
  }
  int result = 0;
  {
    OwnedWindow owned(*window, WidgetOf(owner));
    owned.Centre();
    // The window is already listed, so the init handler can reach its controls. A nonzero answer
    // asks for the focus to go to the first tab stop.
    if (dialog.SendMessage(WM_INITDIALOG) != 0) window->FocusFirstTabStop();
    result = window->RunModalLoop();
    {
      const std::lock_guard<std::mutex> lock(windowsMutex_);
      // The window leaves the list before it is destroyed, so a late PostMessage returns false
      // instead of reaching a deleted window.
      windows_.erase(std::find(windows_.begin(), windows_.end(), window.get()));
    }
    // The window is destroyed inside the block, so OwnedWindow's destructor re-enables and
    // refocuses the owner only after the dialog is gone.
    window.reset();
  }
  return result;
}

void QtWindowSystem::EndModalLoop(CDialog& dialog, int result) {
  if (DialogWindow* window = WindowOf(&dialog)) window->EndModalLoop(result);
}

bool QtWindowSystem::DefaultProcessing(CWnd& window, const Message& message) {
  if (message.message != WM_SYSCOMMAND) return false;
  DialogWindow* dialog = WindowOf(&window);
  if (dialog == nullptr) return false;
  // The low four bits of a system command are masked off; for example, SC_MINIMIZE|2 still
  // minimises. Any other command is left to the framework by returning false.
  switch (static_cast<UINT>(message.wParam) & 0xFFF0) {
    case SC_MINIMIZE:
      dialog->showMinimized();
      return true;
    case SC_RESTORE:
      dialog->showNormal();
      return true;
    default:
      return false;
  }
}

bool QtWindowSystem::IsIconic(const CWnd& window) const {
  const DialogWindow* dialog = WindowOf(&window);
  return dialog != nullptr && dialog->isMinimized();
}

bool QtWindowSystem::IsWindowEnabled(const CWnd& window) const {
  const QWidget* widget = WidgetOf(&window);
  return widget != nullptr && widget->isEnabled();
}

CRect QtWindowSystem::GetClientRect(const CWnd& window) const {
  const QWidget* widget = WidgetOf(&window);
  return widget ? CRect{0, 0, widget->width(), widget->height()} : CRect{};
}

int QtWindowSystem::GetSystemMetrics(int index) const {
  // 32 for both icon axes and 0 for every other metric.
  return (index == SM_CXICON || index == SM_CYICON) ? 32 : 0;
}

void QtWindowSystem::SetIcon(CWnd& window, int slot, HICON icon) {
  if (DialogWindow* dialog = WindowOf(&window)) dialog->SetIcon(slot, icon);
}

bool QtWindowSystem::HasSystemMenu(const CWnd& window) const {
  const DialogWindow* dialog = WindowOf(&window);
  return dialog != nullptr && dialog->HasSystemMenu();
}

void QtWindowSystem::AppendSystemMenu(CWnd& window, UINT flags, UINT id, const CString& text) {
  if (DialogWindow* dialog = WindowOf(&window)) dialog->AppendSystemMenu(flags, id, ToQString(text));
}

CWnd* QtWindowSystem::GetFocusDialog() const {
  // Searches from the most recently opened dialog backwards, so nested dialogs are checked
  // innermost first.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if ((*it)->isActiveWindow()) return &(*it)->Dialog();
  }
  // A desktop without a window manager may leave no window active: the
  // innermost dialog is then the one the user is in.
  return windows_.empty() ? nullptr : &windows_.back()->Dialog();
}

// Linux desktops draw a minimised window's icon themselves, so there is no
// painting for the program to do on the window's face.
WPARAM QtWindowSystem::BeginPaint(CWnd& /*window*/) { return nextPaint_++; }
// Nothing was begun, so there is nothing to end.
void QtWindowSystem::EndPaint(CWnd& /*window*/, WPARAM /*paint*/) {}
// Reports success without drawing.
bool QtWindowSystem::DrawIcon(CWnd& /*window*/, WPARAM /*paint*/, int /*x*/, int /*y*/, HICON /*icon*/) { return true; }

void QtWindowSystem::ListResetContent(CWnd& list) {
  if (QListWidget* widget = ListOf(WidgetOf(&list))) widget->clear();
}

int QtWindowSystem::ListInsertString(CWnd& list, int index, const CString& text) {
  QListWidget* widget = ListOf(WidgetOf(&list));
  if (widget == nullptr) return LB_ERR;
  // -1 appends; with 3 items it inserts at 3. An index beyond the count gives LB_ERR.
  if (index == -1) index = widget->count();
  if (index < 0 || index > widget->count()) return LB_ERR;
  widget->insertItem(index, NewListItem(text));
  return index;
}

int QtWindowSystem::ListDeleteString(CWnd& list, int index) {
  QListWidget* widget = ListOf(WidgetOf(&list));
  if (widget == nullptr || index < 0 || index >= widget->count()) return LB_ERR;
  const bool wasSelected = widget->item(index)->isSelected();
  delete widget->takeItem(index);
  // The toolkit would move the selection on to the next item; a list box
  // leaves none.
  if (wasSelected) widget->clearSelection();
  // Returns the number of items left, as a list box does.
  return widget->count();
}

int QtWindowSystem::ListGetCount(const CWnd& list) const {
  const QListWidget* widget = ListOf(WidgetOf(&list));
  return widget ? widget->count() : LB_ERR;
}

int QtWindowSystem::ListGetCurSel(const CWnd& list) const {
  const QListWidget* widget = ListOf(WidgetOf(&list));
  if (widget == nullptr) return LB_ERR;
  const QModelIndexList selected = widget->selectionModel()->selectedIndexes();
  // Returns the first selected row, or LB_ERR when nothing is selected.
  return selected.isEmpty() ? LB_ERR : selected.first().row();
}

int QtWindowSystem::ListSetCurSel(CWnd& list, int index) {
  QListWidget* widget = ListOf(WidgetOf(&list));
  if (widget == nullptr) return LB_ERR;
  // An index out of range, -1 included, clears the selection and returns LB_ERR.
  if (index < 0 || index >= widget->count()) {
    widget->clearSelection();
    return LB_ERR;
  }
  // The row becomes the current item and the only selected one.
  widget->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  return index;
}

std::optional<CString> QtWindowSystem::ListGetText(const CWnd& list, int index) const {
  const QListWidget* widget = ListOf(WidgetOf(&list));
  if (widget == nullptr || index < 0 || index >= widget->count()) return std::nullopt;
  return ListItemText(*widget->item(index));
}

// The toolkit's text is Unicode and the code page UTF-8: every text fits.
std::optional<CString> QtWindowSystem::GetWindowText(const CWnd& window) const {
  const QWidget* widget = WidgetOf(&window);
  // A window that resolves to nothing reads as empty text, not as a missing value.
  return widget ? WidgetText(*widget) : CString();
}

void QtWindowSystem::SetWindowText(CWnd& window, const CString& text) {
  if (QWidget* widget = WidgetOf(&window)) SetWidgetText(*widget, text);
}

int QtWindowSystem::MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) {
  return ShowMessageBox(WidgetOf(owner), ToQString(text), ToQString(caption), type);
}

std::optional<CString> QtWindowSystem::GetOpenFileName(CWnd* owner, const OpenFileRequest& request) {
  return ShowOpenFileDialog(WidgetOf(owner), request);
}

std::optional<CString> QtWindowSystem::BrowseForFolder(CWnd* owner, const FolderRequest& request) {
  return ShowFolderChooser(WidgetOf(owner), request);
}

bool QtWindowSystem::PostMessage(CWnd& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The lock covers both the lookup and the post, so RunModalDialog cannot remove the window in
  // between. Returns false when the dialog is not running.
  const std::lock_guard<std::mutex> lock(windowsMutex_);
  DialogWindow* window = WindowOf(&dialog);
  if (window == nullptr) return false;
  window->Post(Message{message, wParam, lParam});
  return true;
}

void QtWindowSystem::SetTimer(CWnd& dialog, UINT id, UINT elapseMs) {
  if (DialogWindow* window = WindowOf(&dialog)) window->SetTimer(id, elapseMs);
}

void QtWindowSystem::KillTimer(CWnd& dialog, UINT id) {
  if (DialogWindow* window = WindowOf(&dialog)) window->KillTimer(id);
}

void QtWindowSystem::ShowWindow(CWnd& dialog, int command) {
  // Every command other than SW_HIDE shows the window.
  if (DialogWindow* window = WindowOf(&dialog)) window->ShowByProgram(command != SW_HIDE);
}

void QtWindowSystem::ProgressSetRange(CWnd& bar, int lower, int upper) {
  if (auto* widget = qobject_cast<QProgressBar*>(WidgetOf(&bar))) widget->setRange(lower, upper);
}

void QtWindowSystem::ProgressSetPos(CWnd& bar, int position) {
  auto* widget = qobject_cast<QProgressBar*>(WidgetOf(&bar));
  if (widget == nullptr) return;
  // The position is kept inside the range; with a range of 0 to 100, a position of 150 shows as
  // 100.
  widget->setValue(std::clamp(position, widget->minimum(), widget->maximum()));
}
