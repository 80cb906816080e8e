// A dialog that takes files from outside the program: dropped on it from a
// file manager, or named on the program's command line. Which drops it
// takes, and when it is handed them, is decided here, the same on every
// system; a back end only turns the system's drop into these calls.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "framework/cstring.h"

class CDialog;

class CDropTarget {
 public:
  virtual ~CDropTarget() = default;
  // The full paths, in the order they were dropped or named.
  virtual void OnDropFiles(const std::vector<CString>& paths) = 0;

 private:
  friend void HandFilesToDialog(CDialog& dialog, std::vector<CString> files);
  friend class CDialog;
  std::deque<std::vector<CString>> m_filesToTake;
};

// Whether the dialog takes a drop at this moment: it takes files (a
// CDropTarget) and is enabled, so no box or dialog of the program's is
// over it.
bool TakesDropsNow(const CDialog& dialog);
// The files of a drag, when each path names a file that can be listed
// (IsListableFile); nothing otherwise, for a drop is taken whole or refused.
// A path the system could not name in the active code page is given as
// nothing.
std::optional<std::vector<CString>> ListableFiles(const std::vector<std::optional<CString>>& paths);
// What a drop of these paths on the dialog brings now: both of the above.
std::optional<std::vector<CString>> FilesOfDrop(const CDialog& dialog,
                                                const std::vector<std::optional<CString>>& paths);

// Hands the files to the dialog's OnDropFiles once the messages already
// queued for it are handled: never inside the drop, which a box about them
// must not hold up, nor inside the dialog's creation.
void HandFilesToDialog(CDialog& dialog, std::vector<CString> files);

// Files named on the program's command line. The first dialog that takes
// files is handed them, as a drop, once it is up.
void AfxSetStartFiles(std::vector<CString> files);
