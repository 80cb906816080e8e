/*
 * Accepts dropped or start-up files for a dialog that is also a CDropTarget and delivers them
 * through its message queue. FilesOfDrop accepts a drop only when the dialog is an enabled drop
 * target and every path is present and passes IsListableFile. HandFilesToDialog queues the batch
 * in m_filesToTake and posts WM_AFX_FILES_ARRIVED, and OnFilesArrived then takes the oldest batch
 * and passes it to OnDropFiles.
 */
#include "framework/drop_target.h"

#include <utility>

#include "framework/file_dialog.h"
#include "framework/wnd.h"

namespace {
std::vector<CString> g_startFiles;
}  // namespace

bool TakesDropsNow(const CDialog& dialog) {
  return dynamic_cast<const CDropTarget*>(&dialog) != nullptr && dialog.IsWindowEnabled();
}

std::optional<std::vector<CString>> ListableFiles(const std::vector<std::optional<CString>>& paths) {
  if (paths.empty()) return std::nullopt;
  std::vector<CString> files;
  for (const std::optional<CString>& path : paths) {
    // A single missing or unlistable path refuses the whole drop rather than listing part of it.
    if (!path || !IsListableFile(*path)) return std::nullopt;
    files.push_back(*path);
  }
  return files;
}

std::optional<std::vector<CString>> FilesOfDrop(const CDialog& dialog,
                                                const std::vector<std::optional<CString>>& paths) {
  if (!TakesDropsNow(dialog)) return std::nullopt;
  return ListableFiles(paths);
}

void HandFilesToDialog(CDialog& dialog, std::vector<CString> files) {
  auto* target = dynamic_cast<CDropTarget*>(&dialog);
  if (target == nullptr || files.empty()) return;
  target->m_filesToTake.push_back(std::move(files));
  // If the post fails, no message will ever take the batch, so it is removed again.
  if (!dialog.PostMessage(WM_AFX_FILES_ARRIVED)) target->m_filesToTake.pop_back();
}

void AfxSetStartFiles(std::vector<CString> files) { g_startFiles = std::move(files); }

void CDialog::OfferStartFiles() {
  // std::exchange empties the start files, so they are offered only once.
  if (dynamic_cast<CDropTarget*>(this) != nullptr) HandFilesToDialog(*this, std::exchange(g_startFiles, {}));
}

void CDialog::OnFilesArrived(UINT /*wParam*/, LPARAM /*lParam*/) {
  auto* target = dynamic_cast<CDropTarget*>(this);
  if (target == nullptr || target->m_filesToTake.empty()) return;
  const std::vector<CString> files = std::move(target->m_filesToTake.front());
  target->m_filesToTake.pop_front();
  target->OnDropFiles(files);
}
