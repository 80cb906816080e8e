/*
 * Runs a private X display for the start-up benchmarks and times when a program's first window
 * appears on it. VirtualScreen starts the display through a script, keeps its DISPLAY and process
 * ids, and stops those processes through the same script. MapWatch opens its own connection to the
 * display, listens for maps of the root's children, and decides per toolkit whether a mapped
 * window is the measured process's. Drain discards leftover events between programs.
 */
#include "bench/screen_watch.h"

#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "bench/measure.h"

namespace bench {

// scripts/virtual_display.sh starts the server, on a display number it
// picks, and prints DISPLAY=:N and VIRTUAL_DISPLAY_PIDS="PID..." once the
// display answers.
VirtualScreen::VirtualScreen() {
  const std::optional<std::string> started =
      Capture({"bash", TOLVANE_BENCH_VIRTUAL_DISPLAY, "start", "1280x1024x24"});
  if (!started) throw std::runtime_error("cannot start a virtual display");
  std::istringstream lines(*started);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    std::string value = line.substr(equals + 1);
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    if (name == "DISPLAY") display_ = value;
    if (name == "VIRTUAL_DISPLAY_PIDS") {
      std::istringstream ids(value);
      for (std::string id; ids >> id;) pids_.push_back(id);
    }
  }
  // A constructor that throws gets no destructor call, so End runs here to stop whatever processes
  // were already listed.
  if (display_.empty() || pids_.empty()) {
    End();
    throw std::runtime_error("the virtual display gave no DISPLAY or no process: " + *started);
  }
}

VirtualScreen::~VirtualScreen() { End(); }

void VirtualScreen::End() {
  // Clearing pids_ below makes a second End do nothing; the stop script's result is ignored.
  if (pids_.empty()) return;
  std::vector<std::string> argv{"bash", TOLVANE_BENCH_VIRTUAL_DISPLAY, "stop"};
  argv.insert(argv.end(), pids_.begin(), pids_.end());
  Capture(argv);
  pids_.clear();
}

MapWatch::MapWatch(const std::string& display, Toolkit toolkit)
    : connection_(xcb_connect(display.c_str(), nullptr)), toolkit_(toolkit) {
  if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot connect to " + display);
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  // SubstructureNotify on the root delivers a MapNotify for every window mapped as a child of the
  // root, that is, every top-level window.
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
      // Timed as soon as the event is taken off the queue, before the ownership checks make their
      // round trips to the server.
      const double seen = Now();
      // The high bit of response_type marks events sent by other clients and is masked off.
      const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
      const bool ours = mapped && Counts(*reinterpret_cast<xcb_map_notify_event_t*>(event), pid);
      std::free(event);
      if (ours) return seen;
    }
    if (xcb_connection_has_error(connection_)) return -1;
    // Checking for the child's exit also reaps it.
    if (waitpid(pid, nullptr, WNOHANG) == pid) return -2;
    const double left = deadline - Now();
    if (left <= 0) return -1;
    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    // Waits at most about 50 ms so the child's exit and the deadline are checked often. The added
    // millisecond keeps a remaining fraction of a millisecond from giving a zero timeout: 0.0004 s
    // left gives 1 ms.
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
  // The property is requested as one 32-bit CARDINAL. A reply of exactly four bytes holds the pid;
  // anything else leaves the strict or lenient default.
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
