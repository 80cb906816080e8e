// A private X server and a watch on its root window: what the start-up
// benchmarks time a program's first window with.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace bench {

// An Xvfb of our own on a display nobody uses, so that no other window and no
// window manager takes part in the measurement. Ended with this object.
class VirtualScreen {
 public:
  VirtualScreen();
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  const std::string& display() const { return display_; }

 private:
  void End();

  std::string display_;
  std::vector<std::string> pids_;  // the processes to end, in order
};

// Watches the root window from outside the measured program. Without a
// window manager a top-level window is viewable, and exposed, the moment the
// server maps it; the MapNotify we get is that moment, seen with the latency
// of one event delivery to this process.
class MapWatch {
 public:
  // Which windows count as a program's top-level window. Qt's are ordinary
  // windows; Wine, told not to wait for a window manager, maps every window
  // of its own as override-redirect, and keeps 1x1 helper windows beside it.
  enum class Toolkit { kQt, kWine };

  MapWatch(const std::string& display, Toolkit toolkit);
  ~MapWatch();
  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;

  // The moment a top-level window of pid was mapped, or -1 when none was
  // before the deadline, -2 when the program ended first.
  double WaitShown(pid_t pid, double deadline);

  // Drops what the closed windows left behind.
  void Drain();

 private:
  bool Counts(const xcb_map_notify_event_t& map, pid_t pid);
  bool Owner(xcb_window_t window, pid_t pid, bool strict);
  bool LargerThanAPoint(xcb_window_t window);

  xcb_connection_t* connection_;
  Toolkit toolkit_;
  xcb_window_t root_ = 0;
  xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

}  // namespace bench
