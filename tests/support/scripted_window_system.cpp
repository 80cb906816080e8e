/*
 * Implements the window system for tests on in-memory models. Each open dialog has a WindowModel,
 * keyed by its address and built from its template. The framework's calls read and change these
 * models, while the test drives input and inspects the recorded calls. A modal dialog has no real
 * loop: RunModalDialog runs init, show and paint, then the next queued script. For a dialog that
 * set a timer, it then delivers posted messages until the dialog ends. Message, file and folder
 * boxes take their queued answers through Ask. Posting is guarded by postMutex_ because it can
 * come from other threads.
 */
#include "tests/support/scripted_window_system.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "framework/drop_target.h"
#include "framework/file_dialog.h"
#include "framework/texts.h"
#include "framework/win_app.h"

// Destruction sets the window system to nullptr whatever is installed at that moment, so a system
// installed after this one is removed too.
ScriptedWindowSystem::ScriptedWindowSystem() { AfxSetWindowSystem(this); }

ScriptedWindowSystem::~ScriptedWindowSystem() { AfxSetWindowSystem(nullptr); }

void ScriptedWindowSystem::AnswerMessageBox(int answer) {
  // A fixed answer is wrapped as a function that ignores the call, so both overloads share one
  // queue and keep their order.
  messageBoxAnswers_.push_back([answer](const MessageBoxCall&) { return answer; });
}
void ScriptedWindowSystem::AnswerMessageBox(MessageBoxAnswer answer) { messageBoxAnswers_.push_back(std::move(answer)); }
void ScriptedWindowSystem::AnswerOpenFile(std::optional<CString> path) {
  openFileAnswers_.push_back([path](const OpenFileCall&) { return path; });
}
void ScriptedWindowSystem::AnswerOpenFile(OpenFileAnswer answer) { openFileAnswers_.push_back(std::move(answer)); }
void ScriptedWindowSystem::AnswerFolder(std::optional<CString> path) {
  folderAnswers_.push_back([path](const FolderCall&) { return path; });
}
void ScriptedWindowSystem::AnswerFolder(FolderAnswer answer) { folderAnswers_.push_back(std::move(answer)); }
void ScriptedWindowSystem::ScriptDialog(DialogScript script) { dialogScripts_.push_back(std::move(script)); }

ScriptedWindowSystem::WindowModel& ScriptedWindowSystem::CreateWindowModel(CDialog& dialog, CWnd* owner) {
  // operator[] reuses any entry left at the same address, and the next line resets it, so a dialog
  // reopened at that address starts fresh.
  WindowModel& model = windows_[&dialog];
  model = WindowModel{};
  model.dialog = &dialog;
  model.owner = owner;
  const DialogTemplate& tpl = *dialog.GetTemplate();
  model.hasSystemMenu = (tpl.style & WS_SYSMENU) != 0;
  model.caption = CString(tpl.caption);
  for (const DialogItemTemplate& item : tpl.items) {
    // Items with id -1 get no model; looking up id -1 through controls.at throws
    // std::out_of_range.
    if (item.id == -1) continue;
    model.controls[item.id] = ControlModel{item.controlClass, item.style, {}, LB_ERR, CString(item.text)};
  }
  // Pushed last, so GetFocusDialog reports the newest dialog, with a nested dialog above its
  // owner.
  stack_.push_back(&dialog);
  {
    const std::lock_guard<std::mutex> lock(postMutex_);
    postable_.insert(&dialog);
  }
  return model;
}

void ScriptedWindowSystem::Forget(CDialog& dialog) {
  windows_.erase(&dialog);
  stack_.erase(std::remove(stack_.begin(), stack_.end(), &dialog), stack_.end());
  // Timers are keyed by (window, id). This dialog's timers are dropped so that AdvanceTime never
  // sends WM_TIMER to a dialog that is gone.
  for (auto it = timers_.begin(); it != timers_.end();) it = it->first.first == &dialog ? timers_.erase(it) : std::next(it);
  const std::lock_guard<std::mutex> lock(postMutex_);
  postable_.erase(&dialog);
  // Posts it has not taken go with its window: none reaches a later dialog,
  // not even one made in the same place.
  postQueue_.erase(std::remove_if(postQueue_.begin(), postQueue_.end(),
                                  [&dialog](const Posted& post) { return post.window == &dialog; }),
                   postQueue_.end());
}

void ScriptedWindowSystem::InitDialog(CDialog& dialog) {
  // A nonzero WM_INITDIALOG result gives focus to the first WS_TABSTOP item. A zero result leaves
  // focusId as the handler set it.
  const bool setFocus = dialog.SendMessage(WM_INITDIALOG) != 0;
  if (!setFocus) return;
  for (const DialogItemTemplate& item : dialog.GetTemplate()->items) {
    if (item.style & WS_TABSTOP) {
      Window(dialog).focusId = item.id;
      break;
    }
  }
}

void ScriptedWindowSystem::Open(CDialog& dialog, bool firstPaint) {
  if (!dialog.AttachWindow()) throw std::logic_error("no template for the dialog");
  CreateWindowModel(dialog, nullptr);
  InitDialog(dialog);
  if (!Window(dialog).hiddenByProgram) ShowWindow(dialog, SW_SHOW);
  if (firstPaint) Paint(dialog);
}

void ScriptedWindowSystem::Close(CDialog& dialog) {
  Forget(dialog);
  dialog.DetachWindow();
}

int ScriptedWindowSystem::RunModalDialog(CDialog& dialog, const DialogTemplate& /*dialogTemplate*/, CWnd* owner) {
  // std::exchange clears the flag as it reads it, so only one dialog is refused. The owner is not
  // disabled and nothing is recorded.
  if (std::exchange(refuseNextWindow_, false)) return -1;
  // The owner's earlier state is restored at the end rather than set to true, so an owner that was
  // already disabled stays disabled.
  const bool ownerWasEnabled = Enabled(owner);
  SetEnabled(owner, false);
  CreateWindowModel(dialog, owner).modal = true;
  InitDialog(dialog);
  if (!Window(dialog).hiddenByProgram) ShowWindow(dialog, SW_SHOW);
  // Painted only when visible, so a dialog that hid itself during init gets no WM_PAINT.
  if (Window(dialog).visible) Paint(dialog);
  // A dialog that its init already ended takes no script, which leaves the script for the next
  // modal dialog.
  if (!dialogScripts_.empty() && !Window(dialog).endResult) {
    DialogScript script = std::move(dialogScripts_.front());
    dialogScripts_.pop_front();
    script(dialog);
  }
  // A dialog that keeps time waits for work of its own (a copy) and ends
  // when that work says so; one waiting for the user is cancelled once the
  // script is through.
  const auto ended = [&] { return Window(dialog).endResult.has_value() || Window(dialog).loopStopped; };
  // Only a dialog that set a timer waits for posts. If none arrives within DeliverPostedUntil's
  // default 10 s, this throws instead of hanging.
  if (!ended() && Window(dialog).keepsTime) {
    if (!DeliverPostedUntil(ended)) {
      throw std::logic_error("a modal dialog waited for a message that never came");
    }
  }
  // A loop that stopped without a result gives what the cancel button gives.
  const int result = Window(dialog).endResult.value_or(IDCANCEL);
  // Enabled(owner) is read before the owner's state is restored, so it records the owner as it is
  // while the dialog is still up.
  modalDialogs.push_back({dialog.GetTemplateId(), owner, Enabled(owner), result, Window(dialog).everShown});
  Forget(dialog);
  SetEnabled(owner, ownerWasEnabled);
  return result;
}

void ScriptedWindowSystem::EndModalLoop(CDialog& dialog, int result) {
  // The guard makes an end request for a dialog that was already forgotten do nothing, where
  // Window would throw.
  if (IsOpen(dialog)) Window(dialog).endResult = result;
}

bool ScriptedWindowSystem::DefaultProcessing(CWnd& window, const Message& message) {
  defaultProcessed.push_back(message);
  // Every message is recorded first; only the minimise and restore system commands sent to a
  // dialog are handled here.
  if (message.message != WM_SYSCOMMAND) return false;
  auto* dialog = dynamic_cast<CDialog*>(&window);
  if (dialog == nullptr) return false;
  // The low four bits of a system command are masked off before comparing, so 0xF021 matches
  // SC_MINIMIZE (0xF020).
  switch (static_cast<UINT>(message.wParam) & 0xFFF0) {
    case SC_MINIMIZE:
      Minimize(*dialog);
      return true;
    case SC_RESTORE:
      Restore(*dialog);
      return true;
    default:
      return false;
  }
}

void ScriptedWindowSystem::Click(CDialog& dialog, int id) { Command(dialog, static_cast<UINT>(id)); }

void ScriptedWindowSystem::Command(CDialog& dialog, UINT id) {
  dialog.SendMessage(WM_COMMAND, MakeCommandParam(id, BN_CLICKED));
}

void ScriptedWindowSystem::SysCommand(CDialog& dialog, UINT command) { dialog.SendMessage(WM_SYSCOMMAND, command); }

void ScriptedWindowSystem::Paint(CDialog& dialog) { dialog.SendMessage(WM_PAINT); }

void ScriptedWindowSystem::Minimize(CDialog& dialog) { Window(dialog).iconic = true; }

void ScriptedWindowSystem::Restore(CDialog& dialog) {
  Window(dialog).iconic = false;
  Paint(dialog);
}

void ScriptedWindowSystem::Select(CDialog& dialog, int listId, int index) {
  // Goes through ListSetCurSel, so an out-of-range index clears the selection to LB_ERR.
  ListSetCurSel(*dialog.GetDlgItem(listId), index);
}

void ScriptedWindowSystem::Type(CDialog& dialog, int editId, const CString& text) {
  ControlModel& edit = Control(dialog, editId);
  edit.text = text;
  // Ordinary typed text clears the flag that TypeOutsideCodePage sets, and TypeOutsideCodePage in
  // turn empties the text.
  edit.textOutsideCodePage = false;
}

void ScriptedWindowSystem::TypeOutsideCodePage(CDialog& dialog, int editId) {
  ControlModel& edit = Control(dialog, editId);
  edit.text = CString();
  edit.textOutsideCodePage = true;
}

void ScriptedWindowSystem::Focus(CDialog& dialog, int id) { Window(dialog).focusId = id; }

void ScriptedWindowSystem::PressEnter(CDialog& dialog) {
  const WindowModel& model = Window(dialog);
  const auto it = model.controls.find(model.focusId);
  // The focused control is used only if it is a button. With an edit box focused, Enter falls
  // through to the default push button.
  if (it != model.controls.end() && it->second.controlClass == ControlClass::kButton) {
    Command(dialog, static_cast<UINT>(model.focusId));
    return;
  }
  for (const DialogItemTemplate& item : dialog.GetTemplate()->items) {
    // BS_TYPEMASK keeps only the button type, so a default push button that has other style bits
    // still matches.
    if (item.controlClass == ControlClass::kButton && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      Command(dialog, static_cast<UINT>(item.id));
      return;
    }
  }
  Command(dialog, IDOK);
}

void ScriptedWindowSystem::PressEscape(CDialog& dialog) { Command(dialog, IDCANCEL); }

void ScriptedWindowSystem::PressF1(CDialog& dialog) { dialog.SendMessage(WM_HELP); }

ScriptedWindowSystem::WindowModel& ScriptedWindowSystem::Window(const CWnd& dialog) {
  const auto it = windows_.find(&dialog);
  // Throws rather than adding an entry, so a query on a closed dialog fails the test instead of
  // reading a blank model.
  if (it == windows_.end()) throw std::logic_error("the dialog has no window");
  return it->second;
}

ScriptedWindowSystem::ControlModel& ScriptedWindowSystem::Control(CDialog& dialog, int id) {
  return Window(dialog).controls.at(id);
}

std::vector<CString> ScriptedWindowSystem::Items(CDialog& dialog, int listId) { return Control(dialog, listId).items; }

std::vector<CString> ScriptedWindowSystem::MessageBoxTexts() const {
  std::vector<CString> texts;
  for (const MessageBoxCall& box : messageBoxes) texts.push_back(box.text);
  return texts;
}

int ScriptedWindowSystem::Selection(CDialog& dialog, int listId) { return Control(dialog, listId).curSel; }

ScriptedWindowSystem::ControlModel& ScriptedWindowSystem::ControlOf(const CWnd& control) const {
  // const_cast lets the const overrides share Window, which throws for an unknown parent rather
  // than adding to windows_.
  auto& self = const_cast<ScriptedWindowSystem&>(*this);
  return self.Window(*control.GetParent()).controls.at(control.GetDlgCtrlID());
}

bool ScriptedWindowSystem::Enabled(const CWnd* window) const {
  if (window == nullptr) return true;
  const auto it = windows_.find(window);
  // A null window and a window without a model both count as enabled.
  return it == windows_.end() || it->second.enabled;
}

void ScriptedWindowSystem::SetEnabled(CWnd* window, bool enabled) {
  if (window == nullptr) return;
  const auto it = windows_.find(window);
  if (it != windows_.end()) it->second.enabled = enabled;
}

bool ScriptedWindowSystem::IsIconic(const CWnd& window) const {
  const auto it = windows_.find(&window);
  return it != windows_.end() && it->second.iconic;
}

bool ScriptedWindowSystem::IsWindowEnabled(const CWnd& window) const { return Enabled(&window); }

CRect ScriptedWindowSystem::GetClientRect(const CWnd& window) const {
  const auto it = windows_.find(&window);
  // A window without a model reports an empty rect; every model starts at 418 by 252.
  return it == windows_.end() ? CRect{} : it->second.client;
}

int ScriptedWindowSystem::GetSystemMetrics(int index) const {
  // Only the icon sizes are answered, from iconMetric, which a test can change; every other metric
  // is 0.
  return (index == SM_CXICON || index == SM_CYICON) ? iconMetric : 0;
}

void ScriptedWindowSystem::SetIcon(CWnd& window, int slot, HICON icon) {
  (slot == ICON_BIG ? Window(window).bigIcon : Window(window).smallIcon) = icon;
}

bool ScriptedWindowSystem::HasSystemMenu(const CWnd& window) const {
  const auto it = windows_.find(&window);
  return it != windows_.end() && it->second.hasSystemMenu;
}

void ScriptedWindowSystem::AppendSystemMenu(CWnd& window, UINT flags, UINT id, const CString& text) {
  Window(window).systemMenu.push_back({flags, id, text});
}

CWnd* ScriptedWindowSystem::GetFocusDialog() const { return stack_.empty() ? nullptr : stack_.back(); }

// Each paint gets a new handle, counting up from 1.
WPARAM ScriptedWindowSystem::BeginPaint(CWnd& /*window*/) { return nextPaint_++; }
void ScriptedWindowSystem::EndPaint(CWnd& /*window*/, WPARAM /*paint*/) {}

bool ScriptedWindowSystem::DrawIcon(CWnd& window, WPARAM /*paint*/, int x, int y, HICON icon) {
  drawnIcons.push_back({&window, x, y, icon});
  return true;
}

void ScriptedWindowSystem::ListResetContent(CWnd& list) {
  ControlModel& model = ControlOf(list);
  model.items.clear();
  model.curSel = LB_ERR;
}

int ScriptedWindowSystem::ListInsertString(CWnd& list, int index, const CString& text) {
  ControlModel& model = ControlOf(list);
  const int count = static_cast<int>(model.items.size());
  // An index of -1 appends. An index past the end is refused with LB_ERR.
  if (index == -1) index = count;
  if (index < 0 || index > count) return LB_ERR;
  model.items.insert(model.items.begin() + index, text);
  // Inserting at or before the selection moves it down one so that it keeps its item: with
  // selection 2, an insert at 1 gives 3.
  if (model.curSel >= index) ++model.curSel;
  return index;
}

int ScriptedWindowSystem::ListDeleteString(CWnd& list, int index) {
  ControlModel& model = ControlOf(list);
  if (index < 0 || index >= static_cast<int>(model.items.size())) return LB_ERR;
  model.items.erase(model.items.begin() + index);
  // Deleting the selected item clears the selection. Deleting an item above it shifts it up: with
  // selection 3, deleting 1 gives 2. The new count is returned.
  if (model.curSel == index) {
    model.curSel = LB_ERR;
  } else if (model.curSel > index) {
    --model.curSel;
  }
  return static_cast<int>(model.items.size());
}

int ScriptedWindowSystem::ListGetCount(const CWnd& list) const { return static_cast<int>(ControlOf(list).items.size()); }

int ScriptedWindowSystem::ListGetCurSel(const CWnd& list) const { return ControlOf(list).curSel; }

int ScriptedWindowSystem::ListSetCurSel(CWnd& list, int index) {
  ControlModel& model = ControlOf(list);
  if (index < 0 || index >= static_cast<int>(model.items.size())) {
    model.curSel = LB_ERR;
    return LB_ERR;
  }
  model.curSel = index;
  return index;
}

std::optional<CString> ScriptedWindowSystem::ListGetText(const CWnd& list, int index) const {
  const ControlModel& model = ControlOf(list);
  if (index < 0 || index >= static_cast<int>(model.items.size())) return std::nullopt;
  return model.items[static_cast<std::size_t>(index)];
}

std::optional<CString> ScriptedWindowSystem::GetWindowText(const CWnd& window) const {
  // A window without a parent is a dialog, and its caption is its text. A control reports nullopt
  // while it holds text outside the code page.
  if (window.GetParent() == nullptr) return const_cast<ScriptedWindowSystem&>(*this).Window(window).caption;
  const ControlModel& control = ControlOf(window);
  if (control.textOutsideCodePage) return std::nullopt;
  return control.text;
}

void ScriptedWindowSystem::SetWindowText(CWnd& window, const CString& text) {
  if (window.GetParent() == nullptr) {
    Window(window).caption = text;
  } else {
    ControlModel& control = ControlOf(window);
    control.text = text;
    control.textOutsideCodePage = false;
  }
}

void ScriptedWindowSystem::RefuseWindowText(CWnd* owner, const CWnd& /*window*/) {
  // The refusal goes through MessageBox, so it is recorded and answered like any other box.
  MessageBox(owner, LoadText(AFX_IDS_NAME_NOT_IN_CODE_PAGE), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

// One request to the user: the owner is disabled while it is up, the call is
// recorded as it was seen, and the next answer (or the fallback) decides.
template <class Call, class Answer, class Result>
Result ScriptedWindowSystem::Ask(CWnd* owner, std::vector<Call>& record, std::deque<Answer>& answers,
                                 const std::function<Call()>& makeCall, Result fallback) {
  const bool ownerWasEnabled = Enabled(owner);
  SetEnabled(owner, false);
  const Call call = makeCall();
  record.push_back(call);
  // The fallback stands when the queue is empty; each answer is used once, in the order given.
  Result result = std::move(fallback);
  if (!answers.empty()) {
    Answer respond = std::move(answers.front());
    answers.pop_front();
    result = respond(call);
  }
  // The owner's earlier state is restored rather than forced on, so nested requests leave an
  // outer, already disabled owner disabled.
  SetEnabled(owner, ownerWasEnabled);
  return result;
}

int ScriptedWindowSystem::MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) {
  // With no answer queued, Yes/No boxes get IDNO and every other type gets IDOK.
  const int fallback = (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
  return Ask<MessageBoxCall>(owner, messageBoxes, messageBoxAnswers_, [&] {
    // The enabled states are read inside makeCall, after Ask has disabled the owner, so they show
    // the state while the box is up.
    return MessageBoxCall{owner, text, caption, type, Enabled(owner), Enabled(AfxGetMainWnd())};
  }, fallback);
}

std::optional<CString> ScriptedWindowSystem::GetOpenFileName(CWnd* owner, const OpenFileRequest& request) {
  return Ask<OpenFileCall>(owner, openFileDialogs, openFileAnswers_,
                           [&] { return OpenFileCall{owner, request, Enabled(owner)}; }, std::optional<CString>());
}

std::optional<CString> ScriptedWindowSystem::BrowseForFolder(CWnd* owner, const FolderRequest& request) {
  return Ask<FolderCall>(owner, folderDialogs, folderAnswers_,
                         [&] { return FolderCall{owner, request, Enabled(owner)}; }, std::optional<CString>());
}

void ScriptedWindowSystem::CloseRequest(CDialog& dialog) { dialog.SendMessage(WM_CLOSE); }

void ScriptedWindowSystem::StopLoop(CDialog& dialog) { Window(dialog).loopStopped = true; }

bool ScriptedWindowSystem::DropFiles(CDialog& dialog, const std::vector<CString>& paths) {
  // The framework decides, as for every window system, and hands the files
  // over once the messages before them are delivered.
  if (!IsOpen(dialog)) return false;
  std::optional<std::vector<CString>> files = FilesOfDrop(dialog, {paths.begin(), paths.end()});
  // A nullopt from FilesOfDrop means the drop is refused and nothing is handed over.
  if (!files) return false;
  HandFilesToDialog(dialog, std::move(*files));
  return true;
}
void ScriptedWindowSystem::EndSession(CDialog& dialog) { dialog.SendMessage(WM_QUERYENDSESSION); }

void ScriptedWindowSystem::AdvanceTime(int milliseconds) {
  // Timers fire one at a time in due order up to end, and each firing moves that timer on by its
  // interval. A 100 ms timer advanced by 250 ms fires at 100 and 200 and is next due at 300. Ties
  // go to the first timer in map order.
  const long long end = now_ + milliseconds;
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
    }
    if (next == timers_.end()) break;
    // now_ is set to the due time before sending, so a handler that reads Now sees the firing
    // time, and any timer it sets is due from then.
    now_ = next->second.due;
    next->second.due += next->second.elapse;
    const auto [window, id] = next->first;
    // The handler may set or kill timers; the search starts over each round, so it sees those
    // changes.
    const_cast<CWnd*>(window)->SendMessage(WM_TIMER, id);
  }
  now_ = end;
}

bool ScriptedWindowSystem::DeliverPosted(std::chrono::milliseconds patience) {
  std::size_t due = 0;
  {
    std::unique_lock<std::mutex> lock(postMutex_);
    // Only the wait for the first message blocks. due fixes how many messages this call takes, so
    // posts made by handlers during the call wait for a later call.
    posted_.wait_for(lock, patience, [this] { return !postQueue_.empty(); });
    due = postQueue_.size();
  }
  // Taken from the queue one at a time: a handler that waits in a box of
  // its own has the next ones delivered there, in their turn.
  std::size_t delivered = 0;
  for (; delivered < due; ++delivered) {
    Posted post{};
    {
      const std::lock_guard<std::mutex> lock(postMutex_);
      // A nested delivery inside a handler may already have emptied the queue.
      if (postQueue_.empty()) break;
      post = postQueue_.front();
      postQueue_.pop_front();
    }
    // Sent outside the lock, so a handler can post again without deadlocking on postMutex_.
    post.window->SendMessage(post.message.message, post.message.wParam, post.message.lParam);
  }
  return delivered > 0;
}

bool ScriptedWindowSystem::DeliverPostedUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
  while (!done()) {
    // Fails only when a whole patience passes with nothing delivered; each delivery starts the
    // wait again.
    if (!DeliverPosted(patience)) return false;
  }
  return true;
}

bool ScriptedWindowSystem::PostMessage(CWnd& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    const std::lock_guard<std::mutex> lock(postMutex_);
    // Posts to a window without a model are refused, which also drops any post made after Forget.
    if (postable_.count(&dialog) == 0) return false;
    postQueue_.push_back({&dialog, {message, wParam, lParam}});
  }
  // Notified after the lock is released, so the woken waiter can take it at once.
  posted_.notify_all();
  return true;
}

void ScriptedWindowSystem::SetTimer(CWnd& dialog, UINT id, UINT elapseMs) {
  // Setting any timer marks the dialog for RunModalDialog's wait for posts, and KillTimer does not
  // undo the mark.
  Window(dialog).keepsTime = true;
  // Setting an id that already exists restarts it, due at now_ plus the new interval.
  timers_[{&dialog, id}] = Timer{elapseMs, now_ + elapseMs};
}

void ScriptedWindowSystem::KillTimer(CWnd& dialog, UINT id) { timers_.erase({&dialog, id}); }

void ScriptedWindowSystem::ShowWindow(CWnd& dialog, int command) {
  WindowModel& model = Window(dialog);
  // Any command other than SW_HIDE shows the window; once everShown is true it stays true.
  model.visible = command != SW_HIDE;
  model.everShown = model.everShown || model.visible;
  model.hiddenByProgram = !model.visible;
}

void ScriptedWindowSystem::ProgressSetRange(CWnd& bar, int lower, int upper) {
  ControlModel& model = ControlOf(bar);
  model.rangeLower = lower;
  model.rangeUpper = upper;
  // Narrowing the range pulls the position in: position 150 under range 0..200, set to 0..100,
  // becomes 100.
  model.position = std::clamp(model.position, lower, upper);
}

void ScriptedWindowSystem::ProgressSetPos(CWnd& bar, int position) {
  ControlModel& model = ControlOf(bar);
  // An out-of-range position is clamped, not refused: 120 in range 0..100 gives 100.
  model.position = std::clamp(position, model.rangeLower, model.rangeUpper);
}
