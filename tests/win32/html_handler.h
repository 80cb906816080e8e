// A stand-in browser for the help tests: registered for .html pages (and web
// addresses) in the test prefix, it writes down the address it was started
// on. Plain C++ types, for tests that must not see <windows.h>.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace win32_test {

class StandInBrowser {
 public:
  // command: the command registered for web pages, "%1" the address. While
  // the object lives, Wine's own browser launcher has no browser to start,
  // so nothing reaches a real browser of the machine.
  explicit StandInBrowser(const std::wstring& command);
  ~StandInBrowser();
  StandInBrowser(const StandInBrowser&) = delete;
  StandInBrowser& operator=(const StandInBrowser&) = delete;
};

// The command that starts the recorder beside the test program, which writes
// the address it is given into record (UTF-8).
std::wstring RecorderCommand(const std::wstring& record);

// The file's text once it is there, waiting up to patience for it.
std::optional<std::string> WaitForText(const std::wstring& path, std::chrono::milliseconds patience);

}  // namespace win32_test
