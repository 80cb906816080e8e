#include "app/copy_with_progress.h"

#include "app/copy_progress_dlg.h"
#include "framework/path.h"
#include "framework/services.h"

CopyOutcome CopyWithProgressWindow(CWnd* owner, const CString& source, const CString& destination, bool failIfExists) {
  SystemServices& system = AfxGetSystem();
  CCopyProgressDlg dlg(
      FileNameOfPath(source),
      [&](CopyProgress* progress) { return system.CopyFile(source, destination, failIfExists, progress); }, owner);
  if (dlg.DoModal() == -1) return {system.CopyFile(source, destination, failIfExists, nullptr), false, false};
  // The window can also close before the copy's last word (a quit message,
  // the window destroyed): the copy may still be running then, and its
  // result is known only once its thread has stopped. Such an end stops the
  // run as a cancel does.
  const bool finished = dlg.Finished();
  dlg.StopCopy();
  return {dlg.Result(), dlg.Cancelled() || !finished, dlg.EndRequested()};
}
