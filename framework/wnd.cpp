/*
 * Routes messages through the message tables and forwards each window, control, dialog and paint
 * operation to the installed WindowSystem. SendMessage dispatches through the window's table, then
 * the application's table for unclaimed WM_COMMAND, then DefWindowProc. CDialog builds its control
 * objects from its template before the backend runs the modal loop, and drops them after. While a
 * dialog runs modally, its owner dialog points to it, so that a close request to the owner reaches
 * the running dialog. DDX_Text moves text between fields and controls in either direction.
 */
#include "framework/wnd.h"

#include <optional>
#include <utility>

#include "framework/resources.h"
#include "framework/win_app.h"
#include "framework/window_system.h"

namespace {
WindowSystem& Ws() { return AfxGetWindowSystem(); }
}  // namespace

const MessageMap<CCmdTarget> CCmdTarget::messageMap{nullptr};
const MessageMapBase& CCmdTarget::GetMessageMap() const { return messageMap; }

const MessageMap<CWnd> CWnd::messageMap{&CCmdTarget::messageMap};
const MessageMapBase& CWnd::GetMessageMap() const { return messageMap; }

// The previous current-message pointer is saved and restored, so a nested SendMessage made from a
// handler leaves Default() still pointing at the outer message. The pointer refers to a local, so
// it is valid only for the length of this call.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const Message msg{message, wParam, lParam};
  const Message* outer = m_pCurrentMessage;
  m_pCurrentMessage = &msg;
  LRESULT result = 0;
  bool handled = GetMessageMap().Dispatch(*this, msg, result);
  // Only WM_COMMAND goes on to the application; every other unclaimed message goes straight to
  // default processing.
  if (!handled && message == WM_COMMAND) {
    // Commands no window takes go on to the application (ID_HELP, say).
    if (CWinApp* app = AfxGetApp()) handled = app->GetMessageMap().Dispatch(*app, msg, result);
  }
  if (!handled) DefWindowProc(msg);
  m_pCurrentMessage = outer;
  return result;
}

// Outside any handler there is no current message, so nothing happens.
void CWnd::Default() {
  if (m_pCurrentMessage != nullptr) DefWindowProc(*m_pCurrentMessage);
}

void CWnd::DefWindowProc(const Message& message) { Ws().DefaultProcessing(*this, message); }

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return Ws().PostMessage(*this, message, wParam, lParam);
}
void CWnd::SetTimer(UINT id, UINT elapseMs) { Ws().SetTimer(*this, id, elapseMs); }
void CWnd::KillTimer(UINT id) { Ws().KillTimer(*this, id); }
void CWnd::ShowWindow(int command) { Ws().ShowWindow(*this, command); }

// A plain window has no child controls; CDialog overrides this to search its template's controls.
CWnd* CWnd::GetDlgItem(int /*id*/) const { return nullptr; }

// The result is true in every case, so CDialog::OnOK always ends the dialog after the exchange.
bool CWnd::UpdateData(bool saveAndValidate) {
  CDataExchange dx{this, saveAndValidate};
  DoDataExchange(&dx);
  return true;
}

void CWnd::DoDataExchange(CDataExchange* /*pDX*/) {}

int CWnd::MessageBox(const CString& text, const char8_t* caption, UINT type) {
  return ::MessageBox(this, text, caption ? CString(caption) : AfxGetAppName(), type);
}

bool CWnd::IsIconic() const { return Ws().IsIconic(*this); }
bool CWnd::IsWindowEnabled() const { return Ws().IsWindowEnabled(*this); }
void CWnd::GetClientRect(CRect* rect) const { *rect = Ws().GetClientRect(*this); }
void CWnd::SetIcon(HICON icon, bool bigIcon) { Ws().SetIcon(*this, bigIcon ? ICON_BIG : ICON_SMALL, icon); }
CString CWnd::GetWindowText() const { return Ws().GetWindowText(*this).value_or(CString()); }
void CWnd::SetWindowText(const CString& text) { Ws().SetWindowText(*this, text); }

// The menu object is made once, on first use, and kept; the revert flag is not used.
CMenu* CWnd::GetSystemMenu(bool /*revert*/) {
  if (!Ws().HasSystemMenu(*this)) return nullptr;
  if (!m_pSysMenu) m_pSysMenu = std::make_unique<CMenu>(*this);
  return m_pSysMenu.get();
}

bool CMenu::AppendMenu(UINT flags, UINT id, const CString& text) {
  AfxGetWindowSystem().AppendSystemMenu(window_, flags, id, text);
  return true;
}

void CListBox::ResetContent() { Ws().ListResetContent(*this); }
int CListBox::InsertString(int index, const CString& text) { return Ws().ListInsertString(*this, index, text); }
int CListBox::DeleteString(int index) { return Ws().ListDeleteString(*this, index); }
int CListBox::GetCount() const { return Ws().ListGetCount(*this); }
int CListBox::GetCurSel() const { return Ws().ListGetCurSel(*this); }
int CListBox::SetCurSel(int index) { return Ws().ListSetCurSel(*this, index); }

void CProgressCtrl::SetRange32(int lower, int upper) { Ws().ProgressSetRange(*this, lower, upper); }
void CProgressCtrl::SetPos(int position) { Ws().ProgressSetPos(*this, position); }

// The result is the length of the copied text, so "abc" gives 3.
int CListBox::GetText(int index, CString& text) const {
  const std::optional<CString> item = Ws().ListGetText(*this, index);
  if (!item) return LB_ERR;
  text = *item;
  return text.GetLength();
}

const MessageMap<CDialog> CDialog::messageMap{
    &CWnd::messageMap,
    OnInitDialogEntry(&CDialog::InitDialog),
    OnMessageEntry(WM_AFX_FILES_ARRIVED, &CDialog::OnFilesArrived),
    OnCommandEntry(IDOK, BN_CLICKED, &CDialog::OnOK),
    OnCommandEntry(IDCANCEL, BN_CLICKED, &CDialog::OnCancel),
    OnCloseEntry(&CDialog::OnClose),
    OnHelpEntry(&CDialog::OnHelp),
    OnQueryEndSessionEntry(&CDialog::OnQueryEndSession),
};
const MessageMapBase& CDialog::GetMessageMap() const { return messageMap; }

// The help id starts as the template id, so template 100 gives the help context HID_BASE_RESOURCE
// + 100, that is 0x20064.
CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_nIDHelp(templateId) {
  m_pParentWnd = parent;
}

// With no parent, the main window owns the dialog, but never the dialog itself when it is the main
// window.
int CDialog::DoModal() {
  int result = -1;
  if (AttachWindow()) {
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (owner == this) owner = nullptr;
    auto* ownerDialog = dynamic_cast<CDialog*>(owner);
    // The owner's previous modal child is kept and put back after the loop, so nested modal
    // dialogs unwind in order.
    CDialog* const outerChild = ownerDialog ? std::exchange(ownerDialog->m_pModalChild, this) : nullptr;
    result = Ws().RunModalDialog(*this, *m_pTemplate, owner);
    if (ownerDialog) ownerDialog->m_pModalChild = outerChild;
    DetachWindow();
  }
  // Whether it ran or could not be made, the dialog is no main window now.
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  return result;
}

void CDialog::EndDialog(int result) { Ws().EndModalLoop(*this, result); }

// OnInitDialog's answer, whether the default control takes the focus, is passed back unchanged
// after the start files are offered.
bool CDialog::InitDialog() {
  const bool focusDefault = OnInitDialog();
  OfferStartFiles();
  return focusDefault;
}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// While a modal child runs, only the child is told, and the default close handling is skipped.
void CDialog::OnClose() {
  if (m_pModalChild != nullptr) {
    m_pModalChild->OnOwnerClose();
    return;
  }
  Default();
}

void CDialog::OnHelp() {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, MakeCommandParam(ID_HELP, 0));
}

bool CDialog::OnQueryEndSession() {
  SendMessage(WM_CLOSE);
  return true;
}

// A WM_CLOSE to a disabled window is dropped, because a box or dialog is over it.
void CDialog::DefWindowProc(const Message& message) {
  if (message.message == WM_CLOSE) {
    if (IsWindowEnabled()) SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    return;
  }
  // The low four bits are masked off, so a wParam of 0xF063 still counts as SC_CLOSE (0xF060).
  const bool closeCommand = message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_CLOSE;
  if (!Ws().DefaultProcessing(*this, message) && closeCommand) {
    SendMessage(WM_COMMAND, MakeCommandParam(IDCANCEL, BN_CLICKED));
  }
}

// The controls are rebuilt on each attach, so any pointer GetDlgItem returned earlier is invalid
// after DetachWindow or a later attach.
bool CDialog::AttachWindow() {
  m_pTemplate = FindDialogTemplate(m_nIDTemplate);
  if (m_pTemplate == nullptr) return false;
  m_controls.clear();
  for (const DialogItemTemplate& item : m_pTemplate->items) {
    switch (item.controlClass) {
      case ControlClass::kListBox:
        m_controls.push_back(std::make_unique<CListBox>(this, item.id));
        break;
      case ControlClass::kEdit:
        m_controls.push_back(std::make_unique<CEdit>(this, item.id));
        break;
      case ControlClass::kProgress:
        m_controls.push_back(std::make_unique<CProgressCtrl>(this, item.id));
        break;
      // Controls of other classes get a plain CWnd that carries only their id.
      default:
        m_controls.push_back(std::make_unique<CWnd>(this, item.id));
        break;
    }
  }
  return true;
}

void CDialog::DetachWindow() {
  m_controls.clear();
  m_pTemplate = nullptr;
}

CWnd* CDialog::GetDlgItem(int id) const {
  // An id of -1 never matches a control.
  if (id == -1) return nullptr;
  for (const auto& control : m_controls) {
    if (control->GetDlgCtrlID() == id) return control.get();
  }
  return nullptr;
}

// BeginPaint runs in the constructor and EndPaint in the destructor, so painting ends when the
// object leaves scope.
CPaintDC::CPaintDC(CWnd* window) : window_(window), handle_(Ws().BeginPaint(*window)) {}
CPaintDC::~CPaintDC() { Ws().EndPaint(*window_, handle_); }
bool CPaintDC::DrawIcon(int x, int y, HICON icon) { return Ws().DrawIcon(*window_, handle_, x, y, icon); }

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  // A template without this id leaves both the control and the value untouched.
  CWnd* control = pDX->m_pDlgWnd->GetDlgItem(id);
  if (control == nullptr) return;
  const std::optional<CString> text = Ws().GetWindowText(*control);
  if (!pDX->m_bSaveAndValidate) {
    // A text the code page cannot hold is simply replaced.
    if (text != value) control->SetWindowText(value);
    return;
  }
  if (text) {
    value = *text;
    return;
  }
  // Typed characters the code page cannot hold: the text is refused rather
  // than taken with "?" in their place, and the user is told why.
  Ws().RefuseWindowText(pDX->m_pDlgWnd, *control);
  value = CString();
}

int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) {
  return Ws().MessageBox(owner, text, caption, type);
}

int GetSystemMetrics(int index) { return Ws().GetSystemMetrics(index); }
