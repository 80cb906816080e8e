// The window of one copy (the job it is given): the job runs on a thread of
// its own while this modal dialog keeps the program's windows alive. It
// stays hidden for the first half second, so that quick copies never flash
// it, then shows the file's name, how far the copy has come, a bar, the time
// left and a cancel button.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "framework/services.h"
#include "framework/wnd.h"

class CCopyProgressDlg : public CDialog, private CopyProgress {
 public:
  using Job = std::function<DWORD(CopyProgress* progress)>;

  CCopyProgressDlg(const CString& fileName, Job job, CWnd* parent);
  ~CCopyProgressDlg() override;

  const MessageMapBase& GetMessageMap() const override;
  static const MessageMap<CCopyProgressDlg> messageMap;

  // Asks the copy to stop and waits for its thread; what it gave is then in
  // Result().
  void StopCopy();
  // Whether the window ended on the copy's own last message.
  bool Finished() const { return m_finished; }
  DWORD Result() const { return m_result; }
  bool Cancelled() const { return m_cancelled; }
  bool EndRequested() const { return m_endRequested; }

  static constexpr UINT kShowTimer = 1;
  static constexpr UINT kShowAfterMs = 500;
  static constexpr UINT WM_COPY_PROGRESS = WM_APP + 1;
  static constexpr UINT WM_COPY_DONE = WM_APP + 2;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnOwnerClose() override;
  void OnTimer(UINT id, LPARAM lParam);
  void OnCopyProgress(UINT wParam, LPARAM lParam);
  void OnCopyDone(UINT wParam, LPARAM lParam);

 private:
  // On the copying thread.
  bool OnProgress(std::uint64_t bytesDone, std::uint64_t bytesTotal) override;
  void ShowFigures();

  CString m_fileName;
  Job m_job;
  std::thread m_worker;
  DWORD m_result = ERROR_SUCCESS;
  bool m_endRequested = false;
  bool m_cancelled = false;
  bool m_finished = false;
  std::chrono::steady_clock::time_point m_started;
  std::atomic<std::uint64_t> m_done{0};
  std::atomic<std::uint64_t> m_total{0};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_progressPosted{false};
};
