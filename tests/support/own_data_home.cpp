// Every test process gets a data folder of its own before its first test,
// so that the old files its replacements put in the desktop's trash land in
// a trash of its own, never in the user's. It lies in the system's
// temporary folder, where the tests' files are, so that the home trash is
// on their file system, and goes when the process ends.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class OwnDataHome {
 public:
  OwnDataHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-test-data-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    setenv("XDG_DATA_HOME", path_.c_str(), 1);
  }
  ~OwnDataHome() {
    // Children forked by the tests end through exit() too; only the
    // process that made the folder removes it.
    if (path_.empty() || getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  pid_t owner_ = getpid();
  std::string path_;
};

const OwnDataHome ownDataHome;

}  // namespace
