#include "bench/screen_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "bench/measure.h"

namespace bench {

VirtualScreen::VirtualScreen(const std::string& preferred) {
  int number = preferred.size() > 1 ? std::atoi(preferred.c_str() + 1) : 97;
  while (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
         std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
    ++number;
  }
  display_ = ":" + std::to_string(number);
  pid_ = Start({"Xvfb", display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}, {}, true);
  if (pid_ < 0) throw std::runtime_error("cannot start Xvfb");
  const double deadline = Now() + 15;
  while (Now() < deadline) {
    xcb_connection_t* probe = xcb_connect(display_.c_str(), nullptr);
    const bool up = xcb_connection_has_error(probe) == 0;
    xcb_disconnect(probe);
    if (up) return;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw std::runtime_error("Xvfb did not come up on " + display_);
}

VirtualScreen::~VirtualScreen() {
  kill(pid_, SIGTERM);
  Stop(pid_, 5);
}

MapWatch::MapWatch(const std::string& display, Toolkit toolkit)
    : connection_(xcb_connect(display.c_str(), nullptr)), toolkit_(toolkit) {
  if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot connect to " + display);
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  const char name[] = "_NET_WM_PID";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
  pidAtom_ = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(atom);
  xcb_flush(connection_);
}

MapWatch::~MapWatch() { xcb_disconnect(connection_); }

double MapWatch::WaitShown(pid_t pid, double deadline) {
  while (true) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      const double seen = Now();
      const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
      const bool ours = mapped && Counts(*reinterpret_cast<xcb_map_notify_event_t*>(event), pid);
      std::free(event);
      if (ours) return seen;
    }
    if (xcb_connection_has_error(connection_)) return -1;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return -2;
    const double left = deadline - Now();
    if (left <= 0) return -1;
    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::min(left, 0.05) * 1000) + 1);
  }
}

void MapWatch::Drain() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
}

bool MapWatch::Counts(const xcb_map_notify_event_t& map, pid_t pid) {
  if (toolkit_ == Toolkit::kQt) return !map.override_redirect && Owner(map.window, pid, false);
  // Wine's own desktop process maps windows too; only the measured
  // process's real window counts.
  return Owner(map.window, pid, true) && LargerThanAPoint(map.window);
}

// A window belongs to pid when its _NET_WM_PID says so. Unless strict, one
// without the property is taken as the measured program's, the only client
// there is.
bool MapWatch::Owner(xcb_window_t window, pid_t pid, bool strict) {
  if (pidAtom_ == XCB_ATOM_NONE) return !strict;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  bool owner = !strict;
  if (reply && xcb_get_property_value_length(reply) == 4) {
    owner = *static_cast<uint32_t*>(xcb_get_property_value(reply)) == static_cast<uint32_t>(pid);
  }
  std::free(reply);
  return owner;
}

bool MapWatch::LargerThanAPoint(xcb_window_t window) {
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
  const bool larger = geometry && geometry->width > 1 && geometry->height > 1;
  std::free(geometry);
  return larger;
}

}  // namespace bench
