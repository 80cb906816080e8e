/*
 * Helpers for the copy tests that make files of known content, fingerprint files and whole trees
 * so before and after can be compared, pick out the copy's temporary names, and run code in a
 * forked child. A Child forks in its constructor, and the body's 32-bit result comes back through
 * a pipe that Wait reads only after the child has ended, or has been killed once its time ran out.
 * LimitFileSize and MountOwnTmpfs change the calling process itself, so they belong inside a child
 * body.
 */
#include "tests/posix/copy_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/posix/copy_file_posix.h"

namespace copy_test {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

// Advances state by three shift-and-xor steps, then returns the state times a constant. A zero
// state stays zero.
std::uint64_t Next(std::uint64_t& state) {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return state * 0x2545F4914F6CDD1DULL;
}

}  // namespace

CString Text(const std::filesystem::path& path) { return CString(path.string()); }

void WritePattern(const std::filesystem::path& path, std::uint64_t size, std::uint64_t seed) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The + 1 keeps seed 0 from starting at state 0, which would write nothing but zero words.
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
  std::vector<std::uint64_t> words(kChunk / sizeof(std::uint64_t));
  while (size > 0) {
    for (auto& word : words) word = Next(state);
    // The last round writes only the remainder: a size of 2.5 MiB writes 1 MiB, 1 MiB, then 512
    // KiB of the freshly made words.
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(size, kChunk));
    out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(count));
    size -= count;
  }
}

std::optional<std::uint64_t> Checksum(const std::filesystem::path& path) {
  // O_NONBLOCK keeps open from waiting for a writer when path is a FIFO.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::vector<unsigned char> buffer(kChunk);
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  std::uint64_t length = 0;
  ssize_t got = 0;
  while ((got = read(fd, buffer.data(), buffer.size())) > 0) {
    std::size_t pos = 0;
    // Whole 8-byte words within each read are mixed first. The bytes after the last whole word of
    // that read are then mixed one by one.
    for (; pos + 8 <= static_cast<std::size_t>(got); pos += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, buffer.data() + pos, 8);
      hash = (hash ^ word) * 0x100000001B3ULL;
      hash ^= hash >> 31;
    }
    for (; pos < static_cast<std::size_t>(got); ++pos) hash = (hash ^ buffer[pos]) * 0x100000001B3ULL;
    length += static_cast<std::uint64_t>(got);
  }
  close(fd);
  // A failed read gives nullopt, just as a failed open does. The final mix folds in the length, so
  // files that differ only in length still differ.
  if (got < 0) return std::nullopt;
  return hash ^ (length * 0x9E3779B97F4A7C15ULL);
}

bool IsCopyTempName(const std::string& name) {
  constexpr std::string_view kPrefix = ".tolvane-";
  constexpr std::string_view kSuffix = ".tmp";
  // Example: ".tolvane-a1B2c3.tmp" has 9 + 6 + 4 = 19 characters and matches, while a middle of
  // five or seven characters is rejected here.
  if (name.size() != kPrefix.size() + 6 + kSuffix.size()) return false;
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  // Characters are taken as unsigned char so that high bytes never reach isalnum as negative
  // values.
  return std::all_of(name.begin() + kPrefix.size(), name.end() - kSuffix.size(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // Any error, including a missing folder, ends the listing early with what was read so far.
  for (auto it = std::filesystem::directory_iterator(folder, error); !error && it != std::filesystem::directory_iterator();
       it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  // Sorted so that listings compare equal no matter what order the directory yields.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> NamesWithoutTemps(const std::filesystem::path& folder) {
  std::vector<std::string> names = Names(folder);
  std::erase_if(names, IsCopyTempName);
  return names;
}

std::vector<std::string> TempNames(const std::filesystem::path& folder) {
  std::vector<std::string> names = Names(folder);
  std::erase_if(names, [](const std::string& name) { return !IsCopyTempName(name); });
  return names;
}

bool Exists(const std::filesystem::path& path) {
  struct stat status {};
  // lstat, so a dangling symlink still counts as existing.
  return lstat(path.c_str(), &status) == 0;
}

Child::Child(const std::function<std::uint32_t()>& body) {
  int fds[2];
  // When pipe2 fails, pid_ stays -1, and Wait then returns nullopt.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    // A body that throws reports all ones instead of a value.
    std::uint32_t value = 0xFFFFFFFF;
    try {
      value = body();
    } catch (...) {
    }
    [[maybe_unused]] ssize_t ignored = write(fds[1], &value, sizeof value);
    // _exit skips atexit handlers and stdio flushing, which belong to the parent's copy of the
    // process state.
    _exit(0);
  }
  // Closing the parent's write end lets a read see end of file once the child is gone without
  // writing.
  close(fds[1]);
  pipe_ = fds[0];
}

Child::~Child() {
  if (pid_ > 0) {
    Kill();
    waitpid(pid_, nullptr, 0);
  }
  if (pipe_ >= 0) close(pipe_);
}

void Child::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL);
}

std::optional<std::uint32_t> Child::Wait(std::chrono::milliseconds patience) {
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  int status = 0;
  // Polls every millisecond. A waitpid error also ends the loop.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      hung_ = true;
      Kill();
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Cleared so that the destructor never signals a pid that may since have been reused.
  pid_ = -1;
  std::uint32_t value = 0;
  // A killed child never wrote, so the read hits end of file and the result is nullopt.
  if (read(pipe_, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> RunInChild(const std::function<std::uint32_t()>& body, std::chrono::milliseconds patience) {
  Child child(body);
  return child.Wait(patience);
}

void LimitFileSize(std::uint64_t limit) {
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  // Soft and hard limits are equal, so an unprivileged process cannot raise the limit again.
  const rlimit fileSize{limit, limit};
  setrlimit(RLIMIT_FSIZE, &fileSize);
}

std::vector<std::string> Snapshot(const std::filesystem::path& root, const std::vector<std::filesystem::path>& skip) {
  namespace fs = std::filesystem;
  std::vector<std::string> lines;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const fs::path& path = it->path();
    if (std::find(skip.begin(), skip.end(), path) != skip.end()) {
      // Skipped directories are not descended into, so nothing beneath them is listed.
      it.disable_recursion_pending();
      continue;
    }
    struct stat status {};
    // Entries that vanish between listing and lstat are left out.
    if (lstat(path.c_str(), &status) != 0) continue;
    std::string line = path.lexically_relative(root).string() + " mode=" + std::to_string(status.st_mode);
    if (S_ISREG(status.st_mode)) {
      line += " size=" + std::to_string(status.st_size);
      const auto sum = Checksum(path);
      line += " sum=" + (sum ? std::to_string(*sum) : std::string("unreadable"));
    } else if (S_ISLNK(status.st_mode)) {
      // The link's target text is recorded without following it.
      line += " -> " + fs::read_symlink(path, error).string();
    }
    lines.push_back(line);
  }
  // Sorted so that two snapshots compare equal whatever the traversal order.
  std::sort(lines.begin(), lines.end());
  return lines;
}

bool MountOwnTmpfs(const std::filesystem::path& at, const char* options) {
  const uid_t user = geteuid();
  const gid_t group = getegid();
  // A plain mount namespace is tried first. Only when that is refused is a user namespace made,
  // mapping the user's own ids to 0.
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto put = [](const char* file, const std::string& text) {
      std::ofstream out(file);
      out << text;
      return static_cast<bool>(out.flush());
    };
    // The kernel requires setgroups to be denied before an unprivileged process may write gid_map.
    if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(group) + " 1")) {
      return false;
    }
  }
  // Making every mount private keeps the new tmpfs from propagating back to the parent's
  // namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("tolvane-test", at.c_str(), "tmpfs", 0, options) == 0;
}

TrashView ReadTrash(const std::filesystem::path& trash) {
  constexpr std::string_view suffix = ".trashinfo";
  TrashView view;
  view.entries = Names(trash / "files");
  for (const std::string& name : Names(trash / "info")) {
    // A name that is exactly ".trashinfo" is ignored, because it needs to be longer than the
    // suffix.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      view.infos.push_back(name.substr(0, name.size() - suffix.size()));
    }
  }
  for (const std::string& info : view.infos) {
    if (!Exists(trash / "files" / info)) view.infosWithoutEntry.push_back(info);
  }
  for (const std::string& entry : view.entries) {
    if (!Exists(trash / "info" / (entry + std::string(suffix)))) view.entriesWithoutInfo.push_back(entry);
    // An unreadable entry gets a sum of 0, which keeps sums parallel to entries.
    view.sums.push_back(Checksum(trash / "files" / entry).value_or(0));
  }
  return view;
}

std::string InfoText(const std::filesystem::path& trash, const std::string& entry) {
  std::ifstream in(trash / "info" / (entry + ".trashinfo"), std::ios::binary);
  // A missing info file gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

UnnamedTemporaryFiles::UnnamedTemporaryFiles(bool allow) { posix_copy::AllowUnnamedTemporaryFiles(allow); }
// Always restores true, not whatever was set before the constructor ran.
UnnamedTemporaryFiles::~UnnamedTemporaryFiles() { posix_copy::AllowUnnamedTemporaryFiles(true); }

}  // namespace copy_test
