/*
 * Gives the contract dialog a template of its own and a resource set that serves it, passing every
 * other id to the English program resources. The dialog records every event, post, tick and drop
 * under one mutex, so another thread can read them while it runs. Until InstallContractResources
 * is called, IDD_CONTRACT_REFUSED goes to the program's resources like any other id.
 */
#include "tests/window_contract/contract_dialog.h"

#include <optional>

#include "res/language.h"
#include "res/program_resources.h"

namespace {

constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

class ContractResources final : public Resources {
 public:
  const DialogTemplate* DialogTemplateById(UINT id) const override {
    if (id == IDD_CONTRACT) return &ContractTemplate();
    // refused is empty until InstallContractResources, and until then the id falls through to the
    // program's resources.
    if (id == IDD_CONTRACT_REFUSED && refused) return &*refused;
    return program_.DialogTemplateById(id);
  }
  const char8_t* StringById(UINT id) const override { return program_.StringById(id); }
  HICON IconById(UINT id) const override { return program_.IconById(id); }

  std::optional<DialogTemplate> refused;

 private:
  // FindLanguage("en") is dereferenced, so it must find the language.
  ProgramResources program_{*FindLanguage("en")};
};

ContractResources& Installed() {
  // One object for the whole test program, made on first use. AfxSetResources is given its
  // address, so it outlives every dialog.
  static ContractResources resources;
  return resources;
}

}  // namespace

const DialogTemplate& ContractTemplate() {
  // Apply alone carries BS_DEFPUSHBUTTON, so it rather than OK is the default button. NAME is the
  // first item with WS_TABSTOP, making it the first tab stop.
  static const DialogTemplate dialog{
      IDD_CONTRACT, false, 0, kContractCaption, 0, 0, 200, 80,
      WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
      u8"ＭＳ Ｐゴシック", 9, 0, false, 1,
      {
          {IDC_CONTRACT_NAME, ControlClass::kEdit, u8"", 7, 7, 120, 13, kEdit},
          {IDC_CONTRACT_NOTE, ControlClass::kEdit, u8"", 7, 25, 120, 13, kEdit},
          {IDOK, ControlClass::kButton, u8"OK", 140, 7, 50, 14, kButton},
          {IDCANCEL, ControlClass::kButton, u8"Cancel", 140, 25, 50, 14, kButton},
          {IDC_CONTRACT_APPLY, ControlClass::kButton, u8"Apply", 140, 43, 50, 14,
           WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
          {IDC_CONTRACT_ASK, ControlClass::kButton, u8"Ask", 7, 43, 50, 14, kButton},
          {IDC_CONTRACT_ASK_UNOWNED, ControlClass::kButton, u8"Ask alone", 7, 61, 50, 14, kButton},
      }};
  return dialog;
}

void InstallContractResources(const DialogTemplate& refused) {
  // The template is copied first and then renumbered, so the caller's template keeps its own id.
  Installed().refused = refused;
  Installed().refused->id = IDD_CONTRACT_REFUSED;
  // Calling this again replaces refused and installs the same object again.
  AfxSetResources(&Installed());
}

// The CDialog map is chained first. The entries route the three buttons' clicks, both contract
// messages and every timer id.
const MessageMap<ContractDialog> ContractDialog::messageMap{
    &CDialog::messageMap,
    OnCommandEntry(IDC_CONTRACT_APPLY, BN_CLICKED, &ContractDialog::OnApply),
    OnCommandEntry(IDC_CONTRACT_ASK, BN_CLICKED, &ContractDialog::OnAsk),
    OnCommandEntry(IDC_CONTRACT_ASK_UNOWNED, BN_CLICKED, &ContractDialog::OnAskUnowned),
    OnMessageEntry(kContractPost, &ContractDialog::OnPost),
    OnMessageEntry(kContractEnd, &ContractDialog::OnEnd),
    OnTimerEntry(&ContractDialog::OnTimerTick),
};

std::vector<std::string> ContractDialog::Events() const {
  // A copy is returned under the lock, so a reader on another thread never sees the vector while
  // it grows.
  const std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

void ContractDialog::Note(std::string event) {
  const std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(event));
}

std::vector<std::pair<WPARAM, LPARAM>> ContractDialog::Posts() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return posts_;
}

bool ContractDialog::PostsOnItsThread() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return postsOnItsThread_;
}

std::vector<UINT> ContractDialog::Ticks() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ticks_;
}

std::vector<std::vector<CString>> ContractDialog::Drops() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return drops_;
}

void ContractDialog::OnDropFiles(const std::vector<CString>& paths) {
  const std::lock_guard<std::mutex> lock(mutex_);
  drops_.push_back(paths);
}

bool ContractDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before onInit runs, so each later post is compared against the dialog's own thread.
    thread_ = std::this_thread::get_id();
  }
  if (onInit) onInit(*this);
  return true;
}

void ContractDialog::OnOK() {
  Note("ok");
  CDialog::OnOK();
}

void ContractDialog::OnCancel() {
  Note("cancel");
  CDialog::OnCancel();
}

void ContractDialog::OnClose() {
  Note("close");
  CDialog::OnClose();
}

void ContractDialog::OnApply() {
  Note("applied");
  // kApplied, 77, becomes DoModal's result.
  EndDialog(kApplied);
}

void ContractDialog::OnAsk() {
  MessageBox("Owned box", u8"Window contract", MB_OK);
  // Noted only after MessageBox returns, so "box" means the box was answered.
  Note("box");
}

void ContractDialog::OnAskUnowned() {
  ::MessageBox(nullptr, "Box without owner", "Window contract", MB_OK);
  Note("box");
}

void ContractDialog::OnPost(UINT wParam, LPARAM lParam) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    posts_.emplace_back(wParam, lParam);
    // Once any post arrives on another thread the flag stays false. With no posts at all it stays
    // true.
    postsOnItsThread_ = postsOnItsThread_ && std::this_thread::get_id() == thread_;
  }
  // Runs outside the lock, so the callback can call Note, Events or Posts on the non-recursive
  // mutex without deadlock.
  if (onPosted) onPosted(*this, wParam, lParam);
}

// Posting kContractEnd with wParam 5 makes DoModal return 5; Win32Driver posts kLeftOpen this way.
void ContractDialog::OnEnd(UINT wParam, LPARAM /*lParam*/) { EndDialog(static_cast<int>(wParam)); }

void ContractDialog::OnTimerTick(UINT id, LPARAM /*lParam*/) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ticks_.push_back(id);
  }
  if (onTimer) onTimer(*this, id);
}
