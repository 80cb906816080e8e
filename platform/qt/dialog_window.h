// One dialog of the program as a toolkit window, its widgets built from its
// template (dialog_builder.h), turning the user's keys, clicks and the window system's exposes into the
// messages the dialog's command table expects.
#pragma once

#include <QDialog>
#include <QIcon>
#include <optional>
#include <map>
#include <vector>

#include "framework/dialog_template.h"
#include "framework/wnd.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_units.h"

class CDropTarget;
class QDropEvent;
class QEventLoop;
class QMenu;
class QMimeData;
class QTimer;

class DialogWindow : public QDialog {
  Q_OBJECT

 public:
  DialogWindow(CDialog& dialog, const DialogTemplate& dialogTemplate);
  ~DialogWindow() override;

  CDialog& Dialog() const { return dialog_; }
  const BaseUnits& Units() const { return units_; }
  // The control with the template id, or nullptr.
  QWidget* Control(int id) const;

  void FocusFirstTabStop();
  // Shows the window and runs its loop until EndModalLoop; the result given
  // there, IDCANCEL when the loop stopped without one (the toolkit ends
  // every loop when the program is made to quit). A dialog ended before it
  // was shown is never shown.
  int RunModalLoop();
  void EndModalLoop(int result);

  // A message posted to the dialog from any thread, delivered by the event
  // loop that runs when it arrives.
  void Post(const Message& message);
  void SetTimer(UINT id, UINT elapseMs);
  void KillTimer(UINT id);
  // The program's own showing and hiding; a dialog hidden while it starts
  // stays hidden in its modal loop until shown.
  void ShowByProgram(bool show);

  bool HasSystemMenu() const;
  void AppendSystemMenu(UINT flags, UINT id, const QString& text);
  // The menu of minimise, close and what the program appended, at the
  // dialog's top-left; the chosen entry goes to the dialog as a system command.
  void OpenSystemMenu();
  void SetIcon(int slot, HICON icon);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Only the program ends its dialogs.
  void reject() override {}

 private:
  struct MenuEntry {
    UINT flags;
    UINT id;
    QString text;
  };

  void CreateControls();
  bool HandleKey(const QKeyEvent& event);
  int EnterCommandId() const;
  void SendCommand(int id);
  void SendPaint();
  // The files a drag brings, as the framework decides (FilesOfDrop).
  std::optional<std::vector<CString>> DroppedFiles(const QMimeData& data) const;
  // Drag and drop events on the dialog or on any of its controls.
  bool HandleDrop(QDropEvent& event);

  CDialog& dialog_;
  CDropTarget* dropTarget_;  // the dialog, when it takes files from outside
  const DialogTemplate& template_;
  BaseUnits units_{};
  std::vector<BuiltControl> controls_;
  std::vector<MenuEntry> systemMenu_;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  QEventLoop* loop_ = nullptr;
  bool ended_ = false;
  int result_ = 0;
  bool painting_ = false;
  bool hiddenByProgram_ = false;
  std::map<UINT, QTimer*> timers_;
};
