// File copy on POSIX. The new contents go to a hidden temporary file beside
// the destination and are put in place only once complete and on disk, so a
// destination is always either as it was or the whole new file, whatever
// happens on the way (a full disk, an I/O error, a crash).
#include "platform/posix/copy_file_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "framework/services.h"
#include "platform/once_in_a_while.h"
#include "platform/posix/trash.h"

namespace {

std::function<void(const char*)>& BeforePublishHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

// Leftovers of a copy that was killed must never be mistaken for a user's
// file: hidden, and named after the program.
constexpr char kTempPrefix[] = ".tolvane-";
constexpr char kTempSuffix[] = ".tmp";
constexpr int kTempRandomLength = 6;

constexpr std::size_t kBufferSize = std::size_t{128} << 10;

#ifdef O_PATH
constexpr int kFolderOpenFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  // Closes now and tells whether the file system took everything: some only
  // report a failed write when the file is closed. EINTR is no failure: on
  // Linux the descriptor is gone and the data handed over by then.
  int Close() {
    const int result = close(std::exchange(fd_, -1));
    return result == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

enum class Side { kSource, kDestination };

DWORD ErrorFromErrno(int error, Side side) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return side == Side::kSource ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case ENXIO:
    case ENODEV:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EISDIR:
      return ERROR_DIRECTORY;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ELOOP:
      return ERROR_CANT_RESOLVE_FILENAME;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EIO:
      return side == Side::kSource ? ERROR_READ_FAULT : ERROR_WRITE_FAULT;
    default:
      return ERROR_GEN_FAILURE;
  }
}

DWORD LastError(Side side) { return ErrorFromErrno(errno, side); }

bool HasNul(const CString& path) { return path.bytes().find('\0') != std::string::npos; }

bool IsSameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

struct OpenedSource {
  FileDescriptor fd;
  struct stat status {};
};

// A path's folder and the name in it: "a/b" -> "a", "b"; "b" -> ".", "b";
// "/b" -> "/", "b".
struct SplitName {
  std::string folder;
  std::string name;
};
SplitName SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A missing source file and a missing folder on its way are told apart, as
// the platform copy does.
DWORD MissingSourceError(const std::string& path) {
  struct stat folder {};
  return stat(SplitPath(path).folder.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                                       : ERROR_PATH_NOT_FOUND;
}

// open(), tried again when a signal cuts it short.
int OpenRetrying(const std::string& path, int flags) {
  int fd = -1;
  do fd = open(path.c_str(), flags);
  while (fd < 0 && errno == EINTR);
  return fd;
}

DWORD OpenSource(const std::string& path, OpenedSource& source) {
  // Opening a device or a FIFO can itself do something (wait for a writer,
  // rewind a tape), so anything but a regular file is turned away unopened.
  struct stat first {};
  if (stat(path.c_str(), &first) != 0) return errno == ENOENT ? MissingSourceError(path) : LastError(Side::kSource);
  if (!S_ISREG(first.st_mode)) return ERROR_ACCESS_DENIED;

  // O_NONBLOCK: should the path have become a FIFO since the look above, the
  // open still returns at once and the check below turns it away.
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
#ifdef O_NOATIME
  // Copying is not reading in the user's sense; only the owner may ask this.
  int fd = OpenRetrying(path, flags | O_NOATIME);
  if (fd < 0 && errno == EPERM) fd = OpenRetrying(path, flags);
#else
  const int fd = OpenRetrying(path, flags);
#endif
  if (fd < 0) return LastError(Side::kSource);
  source.fd = FileDescriptor(fd);
  if (fstat(fd, &source.status) != 0) return LastError(Side::kSource);
  if (!S_ISREG(source.status.st_mode)) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// The folder the destination lies in, held open so that every later step
// works in that same folder, and the destination's name inside it.
struct DestinationPlace {
  int folder = -1;
  std::string name;
  bool defaultAcl = true;  // new files there get their permissions from it, not from the umask alone
};

bool HasDefaultAcl(const std::string& folder) {
  return getxattr(folder.c_str(), "system.posix_acl_default", nullptr, 0) >= 0 || errno != ENODATA;
}

// The process's umask, read without changing it; all bits when unknown.
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    mode_t value = 0777;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
      char line[256];
      while (std::fgets(line, sizeof line, status)) {
        unsigned octal = 0;
        if (std::sscanf(line, "Umask: %o", &octal) == 1) {
          value = static_cast<mode_t>(octal & 0777);
          break;
        }
      }
      std::fclose(status);
    }
    return value;
  }();
  return mask;
}

// The folder of the last copy on this thread, held open: a run copies its
// whole list into one folder, and a look at the path is cheaper than opening
// and closing it again. The look also tells when the path has come to name
// another folder, which is then opened afresh.
struct OpenFolder {
  std::string path;
  FileDescriptor fd;
  struct stat status {};
  bool defaultAcl = true;
};

DWORD OpenDestinationFolder(const std::string& path, DestinationPlace& place) {
  thread_local OpenFolder last;
  SplitName split = SplitPath(path);
  // "folder/" names the folder itself, which the checks then turn away.
  place.name = split.name.empty() ? "." : std::move(split.name);
  if (last.fd.get() >= 0 && last.path == split.folder) {
    struct stat now {};
    if (stat(split.folder.c_str(), &now) != 0) return LastError(Side::kDestination);
    if (IsSameFile(now, last.status)) {
      place.folder = last.fd.get();
      place.defaultAcl = last.defaultAcl;
      return ERROR_SUCCESS;
    }
  }
  last.fd.Reset();
  const int fd = open(split.folder.c_str(), kFolderOpenFlags);
  if (fd < 0) return LastError(Side::kDestination);
  last.fd = FileDescriptor(fd);
  last.path = std::move(split.folder);
  if (fstat(fd, &last.status) != 0) {
    last.fd.Reset();
    return LastError(Side::kDestination);
  }
  last.defaultAcl = HasDefaultAcl(last.path);
  place.folder = fd;
  place.defaultAcl = last.defaultAcl;
  return ERROR_SUCCESS;
}

// Whether the user may write the file, by its permission bits alone: root
// may write anything, but a file whose owner took the write bit away was
// made read-only on purpose and stays as it is.
bool IsWritable(int folder, const std::string& name, const struct stat& status) {
  const uid_t user = geteuid();
  if (user == 0 || user == status.st_uid) return (status.st_mode & S_IWUSR) != 0;
  return faccessat(folder, name.c_str(), W_OK, AT_EACCESS) == 0;
}

DWORD CheckDestination(const DestinationPlace& place, const struct stat& source, bool failIfExists) {
  struct stat existing {};
  if (fstatat(place.folder, place.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? ERROR_SUCCESS : LastError(Side::kDestination);
  }
  // A folder is never replaced, so asking whether to replace it is pointless.
  if (S_ISDIR(existing.st_mode)) return ERROR_DIRECTORY;
  // A symbolic link counts as existing, also when it leads nowhere.
  if (failIfExists) return ERROR_FILE_EXISTS;

  struct stat target {};
  if (fstatat(place.folder, place.name.c_str(), &target, 0) == 0 && IsSameFile(target, source)) {
    return ERROR_SHARING_VIOLATION;
  }
  if (S_ISREG(existing.st_mode) && !IsWritable(place.folder, place.name, existing)) {
    return ERROR_ACCESS_DENIED;
  }
  return ERROR_SUCCESS;
}

// Seeded once from the kernel, then stepped per name: the names only need to
// be hard to guess and to differ, and the exclusive create settles a clash.
std::uint64_t NextRandom() {
  thread_local std::uint64_t state = [] {
    std::uint64_t seed = 0;
    if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      seed = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(getpid()) << 32);
    }
    return seed;
  }();
  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::string RandomTempName() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr unsigned kAlphabetSize = sizeof(kAlphabet) - 1;
  std::uint64_t random = NextRandom();
  std::string name = kTempPrefix;
  for (int i = 0; i < kTempRandomLength; ++i, random /= kAlphabetSize) name += kAlphabet[random % kAlphabetSize];
  return name + kTempSuffix;
}

bool IsTempName(std::string_view name) {
  constexpr std::string_view prefix = kTempPrefix;
  constexpr std::string_view suffix = kTempSuffix;
  if (name.size() != prefix.size() + kTempRandomLength + suffix.size()) return false;
  if (name.substr(0, prefix.size()) != prefix || name.substr(name.size() - suffix.size()) != suffix) return false;
  for (const char c : name.substr(prefix.size(), kTempRandomLength)) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool& UnnamedTempFilesAllowed() {
  static bool allowed = true;
  return allowed;
}

// An unnamed file is given its name through /proc; without /proc mounted (a
// bare chroot) the file could be written but never named.
bool CanLinkUnnamedFiles() {
  static const bool procMounted = access("/proc/self/fd", X_OK) == 0;
  return procMounted && UnnamedTempFilesAllowed();
}

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The new contents before they are complete. Where the file system offers
// it, the file has no name at all (O_TMPFILE): a killed copy leaves nothing,
// and a new name costs one directory operation. Elsewhere it is a hidden
// file beside the destination, locked (flock) for as long as this copy
// holds it, so that the sweep of a later copy can tell it from the leftover
// of a killed one.
class TemporaryFile {
 public:
  explicit TemporaryFile(int folder) : folder_(folder) {}
  ~TemporaryFile() {
    fd_.Reset();
    lock_.Reset();
    if (!name_.empty()) unlinkat(folder_, name_.c_str(), 0);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // An unnamed file is made with mode at once: nobody can open it before it
  // has a name, and then it is complete. A named one is the user's alone
  // until then.
  DWORD Create(mode_t mode) {
#ifdef O_TMPFILE
    if (CanLinkUnnamedFiles()) {
      int fd = -1;
      do fd = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
      while (fd < 0 && errno == EINTR);
      if (fd >= 0) {
        fd_ = FileDescriptor(fd);
        createdWith_ = mode;
        return ERROR_SUCCESS;
      }
      // Not offered by this file system: a named file serves.
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
        return LastError(Side::kDestination);
      }
    }
#endif
    return CreateNamed(fd_, name_);
  }

  int fd() const { return fd_.get(); }
  bool named() const { return !name_.empty(); }
  // The mode asked for when the file was made, 0600 for a named one.
  mode_t createdWith() const { return createdWith_; }
  const std::string& name() const { return name_; }

  // Closes the file, whose write-out errors some file systems only report
  // here, while a second handle keeps the lock (named files only).
  DWORD Close() {
    if (named() && lock_.get() < 0) {
      const int lock = fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0);
      if (lock < 0) return LastError(Side::kDestination);
      lock_ = FileDescriptor(lock);
    }
    return ErrorFromErrno(fd_.Close(), Side::kDestination);
  }

  // Gives the unnamed file the name `to`. EEXIST when it is taken: a link
  // never replaces anything.
  int LinkAs(const char* to) {
    return linkat(AT_FDCWD, ProcPath(fd_.get()).c_str(), folder_, to, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
  }

  // Gives the unnamed file a hidden temporary name, for a rename over the
  // destination. The lock is taken before the name appears, so no sweep ever
  // sees the name unlocked while this copy holds it.
  DWORD LinkAsTemp() {
    if (flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) return LastError(Side::kDestination);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      std::string name = RandomTempName();
      const int error = LinkAs(name.c_str());
      if (error == 0) {
        name_ = std::move(name);
        return ERROR_SUCCESS;
      }
      if (error != EEXIST && error != EINTR) return ErrorFromErrno(error, Side::kDestination);
    }
    return ERROR_GEN_FAILURE;
  }

  // The name now belongs to the destination, or is gone.
  void Release() { name_.clear(); }

 private:
  static constexpr int kAttempts = 100;

  DWORD CreateNamed(FileDescriptor& out, std::string& outName) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      std::string name = RandomTempName();
      const int fd = openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0) {
        if (errno != EEXIST && errno != EINTR) return LastError(Side::kDestination);
        continue;
      }
      FileDescriptor file(fd);
      // A file system without locks leaves the file unlocked; no sweep can
      // lock it there either, so none removes it.
      if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != EWOULDBLOCK) {
        out = std::move(file);
        outName = std::move(name);
        return ERROR_SUCCESS;
      }
      // Between the create and the lock another copy's sweep may have taken
      // the file for a leftover; then it is no longer under its name.
      struct stat mine {}, named {};
      if (fstat(fd, &mine) == 0 && fstatat(folder_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          IsSameFile(mine, named)) {
        out = std::move(file);
        outName = std::move(name);
        return ERROR_SUCCESS;
      }
    }
    return ERROR_GEN_FAILURE;
  }

  int folder_;
  FileDescriptor fd_;
  FileDescriptor lock_;
  std::string name_;
  mode_t createdWith_ = 0600;
};

// Removes the temporary files that copies killed on their way left in a
// folder: this program's names only, regular files of this user with no
// other name, and only those whose lock nobody holds, so never the file of a
// copy that is still running, in this process or another.
void SweepLeftovers(int folder) {
  const int listFd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* listing = fdopendir(listFd);
  if (listing == nullptr) {
    close(listFd);
    return;
  }
  const uid_t user = geteuid();
  while (const dirent* entry = readdir(listing)) {
    if (!IsTempName(entry->d_name)) continue;
    struct stat seen {};
    if (fstatat(folder, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(seen.st_mode) || seen.st_uid != user || seen.st_nlink != 1) continue;
    const int fd = openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    FileDescriptor file(fd);
    struct stat opened {}, still {};
    if (fstat(fd, &opened) != 0 || !IsSameFile(opened, seen)) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) continue;  // a running copy holds it
    if (fstatat(folder, entry->d_name, &still, AT_SYMLINK_NOFOLLOW) == 0 && IsSameFile(still, opened)) {
      unlinkat(folder, entry->d_name, 0);
    }
  }
  closedir(listing);
}

// A folder is swept before the first copy into it, and again once a while
// has passed: a run of many files into one folder pays for one look.
void SweepLeftoversNowAndThen(int folder, const std::string& folderPath) {
  static OnceInAWhile<std::string> due(std::chrono::seconds(5));
  if (!due.Due(folderPath)) return;
  SweepLeftovers(folder);
}

DWORD WriteAll(int out, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(out, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError(Side::kDestination);
    }
    if (written == 0) return ERROR_WRITE_FAULT;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return ERROR_SUCCESS;
}

// Tells the caller how far the copy has come, at least every tenth of a
// second while bytes move, and carries its answer: false cancels.
class ProgressReport {
 public:
  ProgressReport(CopyProgress* progress, std::uint64_t total) : progress_(progress), total_(total) {}

  // Before the first byte moves, so the caller knows the size from the
  // start, and can stop a copy on a slow disk before it begins.
  DWORD Start() {
    if (progress_ == nullptr || total_ == 0) return ERROR_SUCCESS;
    return progress_->OnProgress(0, total_) ? ERROR_SUCCESS : ERROR_REQUEST_ABORTED;
  }
  // ERROR_REQUEST_ABORTED once the caller said stop.
  DWORD Moved(std::uint64_t bytes) {
    done_ += bytes;
    // Nothing moved is nothing to tell: the end of the file was reached.
    if (progress_ == nullptr || bytes == 0) return ERROR_SUCCESS;
    return progress_->OnProgress(std::min(done_, total_), total_) ? ERROR_SUCCESS : ERROR_REQUEST_ABORTED;
  }

 private:
  CopyProgress* progress_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
};

// Before a replacement, the new file has to be on disk before it takes the
// old one's name. Writing it out behind the copy, a piece at a time, keeps
// the final flush short, so that a cancel is never stuck in it, and lets the
// progress shown follow the disk rather than the cache.
class WriteBehind {
 public:
  explicit WriteBehind(bool enabled) : enabled_(enabled) {}
  bool enabled() const { return enabled_; }
  // Starts writing out everything up to end, and waits for what was started
  // the time before.
  void Advance([[maybe_unused]] int out, [[maybe_unused]] off_t end) {
#ifdef SYNC_FILE_RANGE_WRITE
    if (!enabled_ || end <= started_) return;
    if (started_ > waited_) {
      sync_file_range(out, waited_, started_ - waited_,
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
      waited_ = started_;
    }
    sync_file_range(out, started_, end - started_, SYNC_FILE_RANGE_WRITE);
    started_ = end;
#endif
  }

 private:
  bool enabled_;
  off_t started_ = 0;
  off_t waited_ = 0;
};

// How much one step of the copy moves: it grows while a step is quick and
// shrinks when one is slow, so that a step takes some tens of milliseconds
// on any disk, and a cancel lands well within a fifth of a second.
class StepSize {
 public:
  using Clock = std::chrono::steady_clock;
  // Written out behind the copy, a step is on its way to the disk when a
  // cancel comes, and dropping the file waits for it: such steps stay small.
  explicit StepSize(const WriteBehind& writeBehind)
      : maxStep_(writeBehind.enabled() ? std::size_t{8} << 20 : std::size_t{64} << 20) {}
  std::size_t Begin() {
    begun_ = Clock::now();
    return size_;
  }
  void End() {
    const auto took = Clock::now() - begun_;
    if (took < std::chrono::milliseconds(15) && size_ < maxStep_) size_ *= 2;
    if (took > std::chrono::milliseconds(50) && size_ > kMinStep) size_ /= 2;
  }

 private:
  static constexpr std::size_t kMinStep = std::size_t{256} << 10;
  std::size_t maxStep_;
  // Small enough that the first step on a slow disk is still short.
  std::size_t size_ = std::size_t{1} << 20;
  Clock::time_point begun_;
};

// Copies from both files' current positions on through one fixed buffer,
// so memory use does not depend on the file's size. A file that had a size
// when it was opened is copied up to that size, so one that keeps growing
// meanwhile cannot fill the disk; files that claim no size (under /proc) are
// read to their end.
DWORD BufferedCopy(int in, int out, off_t size, ProgressReport& report, WriteBehind& writeBehind) {
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
  if (!buffer) return ERROR_NOT_ENOUGH_MEMORY;
  off_t written = lseek(in, 0, SEEK_CUR);
  off_t left = size > 0 ? size - written : -1;
  StepSize step(writeBehind);
  for (;;) {
    std::size_t stepLeft = step.Begin();
    std::uint64_t moved = 0;
    while (stepLeft > 0 && left != 0) {
      const std::size_t want = std::min<std::size_t>(
          left > 0 && left < static_cast<off_t>(kBufferSize) ? static_cast<std::size_t>(left) : kBufferSize, stepLeft);
      const ssize_t got = read(in, buffer.get(), want);
      if (got < 0) {
        if (errno == EINTR) continue;
        return LastError(Side::kSource);
      }
      if (got == 0) {
        left = 0;
        break;
      }
      if (const DWORD error = WriteAll(out, buffer.get(), static_cast<std::size_t>(got))) return error;
      if (left > 0) left -= got;
      written += got;
      moved += static_cast<std::uint64_t>(got);
      stepLeft -= std::min(stepLeft, static_cast<std::size_t>(got));
    }
    writeBehind.Advance(out, written);
    step.End();
    if (const DWORD error = report.Moved(moved)) return error;
    if (left == 0) return ERROR_SUCCESS;
  }
}

// Lets the kernel copy as much as it will. Sets finished when the whole file
// went that way; otherwise the rest, from the current positions, is left to
// the buffer, which also reports a real failure precisely (which side, which
// error) by meeting it again. Fails only when the caller cancels.
DWORD KernelCopy([[maybe_unused]] int in, [[maybe_unused]] int out, [[maybe_unused]] off_t size,
                 [[maybe_unused]] ProgressReport& report, [[maybe_unused]] WriteBehind& writeBehind, bool& finished) {
  finished = false;
#ifdef __linux__
  off_t copiedSoFar = 0;
  StepSize step(writeBehind);
  for (;;) {
    const ssize_t copied = copy_file_range(in, nullptr, out, nullptr, step.Begin(), 0);
    if (copied > 0) {
      copiedSoFar += copied;
      writeBehind.Advance(out, copiedSoFar);
      step.End();
      if (const DWORD error = report.Moved(static_cast<std::uint64_t>(copied))) return error;
      // The file as it was when opened is copied; asking once more only to
      // hear "end of file" would cost every small file a call.
      if (copiedSoFar >= size) {
        finished = true;
        return ERROR_SUCCESS;
      }
      continue;
    }
    // Files under /proc and /sys claim to be empty and copy nothing this
    // way, though reading them gives text.
    if (copied == 0) {
      finished = copiedSoFar > 0;
      return ERROR_SUCCESS;
    }
    if (errno != EINTR) return ERROR_SUCCESS;
  }
#else
  return ERROR_SUCCESS;
#endif
}

DWORD CopyContents(int in, int out, const struct stat& source, ProgressReport& report, WriteBehind& writeBehind) {
#ifdef FICLONE
  // A reflink shares the blocks until either file changes: instant, and no
  // extra space. A file system without them answers EOPNOTSUPP only once
  // both files are on it, so the source's device remembers the answer.
  thread_local dev_t withoutReflinks = 0;
  thread_local bool knowsOne = false;
  if (!knowsOne || withoutReflinks != source.st_dev) {
    if (ioctl(out, FICLONE, in) == 0) return report.Moved(static_cast<std::uint64_t>(source.st_size));
    if (errno == EOPNOTSUPP) {
      withoutReflinks = source.st_dev;
      knowsOne = true;
    }
  }
#endif
  bool finished = false;
  if (const DWORD error = KernelCopy(in, out, source.st_size, report, writeBehind, finished)) return error;
  if (finished) return ERROR_SUCCESS;
  return BufferedCopy(in, out, source.st_size, report, writeBehind);
}

// Permission bits and modification time, as the platform copy carries them.
// Set-user-id and the like are left behind: a copy must not hand out rights.
// The mode is set only when the file did not get it when it was made: the
// umask, or a default ACL of the folder, may have taken bits away.
DWORD CarryOverAttributes(const TemporaryFile& temp, const DestinationPlace& place, const struct stat& source) {
  const int out = temp.fd();
  const mode_t mode = source.st_mode & 0777;
  const bool madeExact = !place.defaultAcl && temp.createdWith() == mode && (mode & ~ProcessUmask()) == mode;
  if (!madeExact && fchmod(out, mode) != 0) return LastError(Side::kDestination);
  const timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
  if (futimens(out, times) != 0) return LastError(Side::kDestination);
  return ERROR_SUCCESS;
}

// Before a replacement only: without it, a power cut soon after the rename
// could leave the user's old file replaced by one whose blocks never reached
// the disk. A new name puts nothing at stake (the source is untouched), and a
// killed program leaves no partial file under the destination's name, so new
// copies skip the wait for the disk.
DWORD SyncToDisk(int out) {
  while (fsync(out) != 0) {
    if (errno != EINTR) return LastError(Side::kDestination);
  }
  return ERROR_SUCCESS;
}

// Gives the temporary file the destination's name, never replacing anything
// that is there, also if it appeared a moment ago.
DWORD PublishWithoutReplacing(int folder, const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return ERROR_SUCCESS;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return LastError(Side::kDestination);
#endif
  // A hard link never replaces either; the temporary name then goes.
  if (linkat(folder, from, folder, to, 0) == 0) {
    unlinkat(folder, from, 0);
    return ERROR_SUCCESS;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return LastError(Side::kDestination);
  // A file system with neither: only a look just before the rename is left,
  // which narrows the moment a new destination could be lost to but cannot
  // close it.
  struct stat existing {};
  if (fstatat(folder, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) return ERROR_FILE_EXISTS;
  if (renameat(folder, from, folder, to) != 0) return LastError(Side::kDestination);
  return ERROR_SUCCESS;
}

void BeforePublish(const CString& destination) {
  if (const auto& hook = BeforePublishHook()) hook(destination.GetString());
}

// Puts a named temporary file in place. It is closed first, where some file
// systems report a failed write; a second handle keeps it locked meanwhile.
DWORD PublishNamed(TemporaryFile& temp, const DestinationPlace& place, const CString& destination,
                   bool failIfExists) {
  if (const DWORD error = temp.Close()) return error;
  BeforePublish(destination);
  const int folder = place.folder;
  if (failIfExists) {
    const DWORD error = PublishWithoutReplacing(folder, temp.name().c_str(), place.name.c_str());
    if (error == ERROR_SUCCESS) temp.Release();
    return error;
  }
  // The rename swaps the whole file in one step; a symbolic link there is
  // replaced itself, never written through. The old file goes to the trash.
  if (const int error = posix_trash::RenameOverKeepingOld(folder, temp.name().c_str(), place.name.c_str())) {
    return ErrorFromErrno(error, Side::kDestination);
  }
  temp.Release();
  return ERROR_SUCCESS;
}

// Puts an unnamed temporary file in place: a new name is one link, which
// never replaces; a replacement is a link to a hidden name and a rename over
// the old file.
DWORD PublishUnnamed(TemporaryFile& temp, const DestinationPlace& place, const CString& destination,
                     bool failIfExists) {
  BeforePublish(destination);
  if (failIfExists) {
    const int error = temp.LinkAs(place.name.c_str());
    if (error != 0) return ErrorFromErrno(error, Side::kDestination);
    if (const DWORD closeError = temp.Close()) {
      unlinkat(place.folder, place.name.c_str(), 0);
      return closeError;
    }
    return ERROR_SUCCESS;
  }
  if (const DWORD error = temp.LinkAsTemp()) return error;
  if (const DWORD error = temp.Close()) return error;
  // The old file goes to the trash.
  if (const int error = posix_trash::RenameOverKeepingOld(place.folder, temp.name().c_str(), place.name.c_str())) {
    return ErrorFromErrno(error, Side::kDestination);
  }
  temp.Release();
  return ERROR_SUCCESS;
}

std::string FolderOf(const std::string& destination) { return SplitPath(destination).folder; }

}  // namespace

namespace posix_copy {

void SetBeforePublishHook(std::function<void(const char* destination)> hook) { BeforePublishHook() = std::move(hook); }

void AllowUnnamedTemporaryFiles(bool allow) { UnnamedTempFilesAllowed() = allow; }

}  // namespace posix_copy

DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists, CopyProgress* progress) {
  // A path with a NUL in it would be cut short there and name another file.
  if (HasNul(source) || HasNul(destination)) return ERROR_INVALID_NAME;
  if (destination.IsEmpty()) return ERROR_PATH_NOT_FOUND;

  OpenedSource in;
  if (const DWORD error = OpenSource(source.bytes(), in)) return error;
  DestinationPlace place;
  if (const DWORD error = OpenDestinationFolder(destination.bytes(), place)) return error;
  if (const DWORD error = CheckDestination(place, in.status, failIfExists)) return error;
  SweepLeftoversNowAndThen(place.folder, FolderOf(destination.bytes()));

  TemporaryFile temp(place.folder);
  if (const DWORD error = temp.Create(in.status.st_mode & 0777)) return error;
  ProgressReport report(progress, static_cast<std::uint64_t>(in.status.st_size));
  WriteBehind writeBehind(!failIfExists);
  if (const DWORD error = report.Start()) return error;
  if (const DWORD error = CopyContents(in.fd.get(), temp.fd(), in.status, report, writeBehind)) return error;
  if (const DWORD error = CarryOverAttributes(temp, place, in.status)) return error;
  if (!failIfExists) {
    if (const DWORD error = SyncToDisk(temp.fd())) return error;
  }

  return temp.named() ? PublishNamed(temp, place, destination, failIfExists)
                      : PublishUnnamed(temp, place, destination, failIfExists);
}
