#include "app/copy_progress_dlg.h"

#include <utility>

#include "convert/copy_progress_texts.h"
#include "res/resource.h"

namespace {

constexpr int kBarRange = 1000;

}  // namespace

const MessageMap<CCopyProgressDlg> CCopyProgressDlg::messageMap{
    &CDialog::messageMap,
    OnTimerEntry(&CCopyProgressDlg::OnTimer),
    OnMessageEntry(WM_COPY_PROGRESS, &CCopyProgressDlg::OnCopyProgress),
    OnMessageEntry(WM_COPY_DONE, &CCopyProgressDlg::OnCopyDone),
};
const MessageMapBase& CCopyProgressDlg::GetMessageMap() const { return messageMap; }

CCopyProgressDlg::CCopyProgressDlg(const CString& fileName, Job job, CWnd* parent)
    : CDialog(IDD_COPY_PROGRESS, parent), m_fileName(fileName), m_job(std::move(job)) {}

CCopyProgressDlg::~CCopyProgressDlg() { StopCopy(); }

void CCopyProgressDlg::StopCopy() {
  m_stop = true;
  if (m_worker.joinable()) m_worker.join();
}

bool CCopyProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* name = GetDlgItem(IDC_COPY_FILE)) name->SetWindowText(m_fileName);
  if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_COPY_BAR))) bar->SetRange32(0, kBarRange);
  if (CWnd* time = GetDlgItem(IDC_COPY_TIME)) time->SetWindowText(TimeLeftText(std::nullopt));
  // Hidden until the copy has run for a while; modal all the same, so the
  // main dialog takes no commands meanwhile but still repaints.
  ShowWindow(SW_HIDE);
  SetTimer(kShowTimer, kShowAfterMs);
  m_started = std::chrono::steady_clock::now();
  m_worker = std::thread([this] {
    m_result = m_job(this);
    // The last word from this thread: the dialog ends only on it, so no
    // message of this copy can reach a later dialog.
    PostMessage(WM_COPY_DONE);
  });
  return true;
}

bool CCopyProgressDlg::OnProgress(std::uint64_t bytesDone, std::uint64_t bytesTotal) {
  m_total = bytesTotal;
  m_done = bytesDone;
  // One report waits in the queue at a time: a fast copy cannot flood the
  // window with messages it would only paint over.
  if (!m_progressPosted.exchange(true)) PostMessage(WM_COPY_PROGRESS);
  return !m_stop;
}

void CCopyProgressDlg::OnCopyProgress(UINT /*wParam*/, LPARAM /*lParam*/) {
  m_progressPosted = false;
  ShowFigures();
}

void CCopyProgressDlg::ShowFigures() {
  if (m_cancelled) return;
  const std::uint64_t done = m_done;
  const std::uint64_t total = m_total;
  if (CWnd* bytes = GetDlgItem(IDC_COPY_BYTES)) bytes->SetWindowText(BytesDoneText(done, total));
  if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_COPY_BAR))) {
    bar->SetPos(total == 0 ? 0 : static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * kBarRange));
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
  if (CWnd* time = GetDlgItem(IDC_COPY_TIME)) time->SetWindowText(TimeLeftText(EstimateSecondsLeft(done, total, elapsed)));
}

void CCopyProgressDlg::OnTimer(UINT id, LPARAM /*lParam*/) {
  if (id != kShowTimer) return;
  KillTimer(kShowTimer);
  ShowFigures();
  ShowWindow(SW_SHOW);
}

void CCopyProgressDlg::OnCopyDone(UINT /*wParam*/, LPARAM /*lParam*/) {
  if (m_worker.joinable()) m_worker.join();
  m_finished = true;
  KillTimer(kShowTimer);
  EndDialog(m_result == ERROR_REQUEST_ABORTED ? IDCANCEL : IDOK);
}

// Enter, with the focus nowhere else, must not close the window over a
// copy that still runs.
void CCopyProgressDlg::OnOK() {}

// The cancel button, Escape and the close box: the copy stops at its next
// report, and the window closes when it has.
void CCopyProgressDlg::OnCancel() {
  m_stop = true;
  if (m_cancelled) return;
  m_cancelled = true;
  if (CWnd* time = GetDlgItem(IDC_COPY_TIME)) time->SetWindowText(CancellingText());
}

void CCopyProgressDlg::OnOwnerClose() {
  m_endRequested = true;
  OnCancel();
}
