// Files dropped on a window from another program, through OLE drag and
// drop, so that the pointer already tells before the drop whether they
// would be taken. Plain C++ types only: see the header rule in
// CMakeLists.txt.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/api/window_api.h"

class FileDropHandler {
 public:
  virtual ~FileDropHandler() = default;
  // Whether files (full paths, in the drag's order) could all be taken.
  // Asked once as a drag enters the window.
  virtual bool CanTake(const std::vector<std::wstring>& files) = 0;
  // Whether the window takes a drop at this moment (it is not waiting for
  // a dialog of its own). Asked as the drag moves and at the drop.
  virtual bool TakesDropsNow() = 0;
  // The files were dropped. Called while the drag's source still waits for
  // the drop to end: take them, and do the work once it has.
  virtual void Take(std::vector<std::wstring> files) = 0;
};

// While it lives, window takes dropped files (CF_HDROP) and copies them:
// a drag that holds anything else, or files handler would not take, is
// refused as a whole. Loads OLE on first use.
class FileDropRegistration {
 public:
  FileDropRegistration(WindowHandle window, FileDropHandler& handler);
  ~FileDropRegistration();
  FileDropRegistration(const FileDropRegistration&) = delete;
  FileDropRegistration& operator=(const FileDropRegistration&) = delete;

  // The drop target itself (an IDropTarget), for tests that speak to it as
  // any drag's source may: OLE's own drag loop hides some of its answers.
  void* Target() const { return target_; }

 private:
  WindowHandle window_;
  void* target_ = nullptr;
};

// The full paths of a CF_HDROP block of that many bytes, as another program
// put it together (UTF-16 names, or ANSI ones from an older program), in
// order. Nothing when the block is not whole: a name that runs past its
// end, an offset outside it.
std::vector<std::wstring> DroppedFileNames(const void* block, std::size_t bytes);

// The single-threaded apartment OLE needs on the window's thread, for drops
// and for the shell's folder chooser; loads OLE on first use. False when it
// cannot be had.
bool StartOle();
