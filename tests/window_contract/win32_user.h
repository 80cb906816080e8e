// What the contract's Win32 user does that only the system's own calls can:
// ending a thread's loops as a quitting program does, and dropping files on
// a window as a drag's source does. Plain C++ types only, so that the
// driver can include it beside the framework's headers (see
// platform/win32/CMakeLists.txt).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/api/window_api.h"

std::uint32_t CurrentThread();
// Posts WM_QUIT to the thread, as PostQuitMessage on it would.
bool QuitLoopsOf(std::uint32_t thread);
// Takes a WM_QUIT still waiting for this thread, so that its next loop runs.
void ForgetQuit();

// While it lives, files can be dropped on the windows of the thread that
// made it, from any thread: the window's drop target is spoken to on the
// window's own thread, as OLE speaks to it when a drag from another program
// comes.
class DropsOnThisThread {
 public:
  DropsOnThisThread();
  ~DropsOnThisThread();
  DropsOnThisThread(const DropsOnThisThread&) = delete;
  DropsOnThisThread& operator=(const DropsOnThisThread&) = delete;

  // Whether the window has a drop target registered.
  static bool TakesDrags(WindowHandle window);
  // The files dragged over the window, offered to copy or move, and
  // dropped. True when its target answered "copy" as the drag entered,
  // moved and was dropped.
  static bool Drop(WindowHandle window, const std::vector<std::wstring>& files);

 private:
  void* hook_;
};
