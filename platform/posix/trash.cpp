// The old file of a replacement goes to the desktop's trash: a second name
// for it in the trash's files/ folder, and an info file beside it in info/
// telling where it came from and when. A hard link costs no copy, whatever
// the file's size, and leaves the old file in its place until the new one is
// renamed over it, so the destination is the old file or the new one, whole,
// at every moment, and afterwards the old contents live in the trash.
//
// The info file comes first, made exclusively, which reserves the name
// (written before it has a name where the file system allows); the link
// follows. A process killed between the two leaves an info file with
// no entry; it is held locked for as long as the process lives, and the
// next replacement of the same file takes such an abandoned info file over
// instead of making another, so at most one is ever left.
//
// Only folders have lines in a trash's directorysizes; a file adds none, so
// that cache stays correct without being touched.
#include "platform/posix/trash.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/posix/copy_temporary_file.h"
#include "platform/posix/percent_encoding.h"

namespace posix_trash {
namespace {

std::function<void(Step)>& StepHook() {
  static std::function<void(Step)> hook;
  return hook;
}

void Reached(Step step) {
  if (const auto& hook = StepHook()) hook(step);
}

constexpr char kInfoSuffix[] = ".trashinfo";

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// A trash that can take the file: its files/ and info/ folders held open,
// and the folder that relative original paths start from ("" in the home
// trash, whose paths are absolute).
struct Trash {
  Descriptor files;
  Descriptor info;
  std::string topdir;
};

std::string Parent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

bool IsOwnFolder(const struct stat& status) {
  return S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}

// Makes the folder and any missing above it, 0700 each: a trash is its
// owner's alone.
bool MakeFolders(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
  if (errno != ENOENT || path == "/") return false;
  return MakeFolders(Parent(path)) && (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST);
}

// files/ and info/ of the trash folder dir, made where missing. Links on
// the way are refused where the layout says so (a trash at a file system's
// top, which other users can write to).
std::optional<Trash> OpenTrash(const std::string& dir, std::string topdir, bool allowLinks) {
  const int noFollow = allowLinks ? 0 : O_NOFOLLOW;
  Descriptor trash(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow));
  if (trash.get() < 0) return std::nullopt;
  Trash opened;
  opened.topdir = std::move(topdir);
  for (auto [name, fd] : {std::pair{"files", &opened.files}, std::pair{"info", &opened.info}}) {
    if (mkdirat(trash.get(), name, 0700) != 0 && errno != EEXIST) return std::nullopt;
    *fd = Descriptor(openat(trash.get(), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow));
    if (fd->get() < 0) return std::nullopt;
  }
  return opened;
}

std::string DataHome() {
  // Relative values are not valid there, and are passed over.
  const char* data = getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return data;
  const char* home = getenv("HOME");
  std::string base = home != nullptr && home[0] == '/' ? home : "";
  if (base.empty()) {
    if (const passwd* user = getpwuid(geteuid()); user != nullptr && user->pw_dir != nullptr) base = user->pw_dir;
  }
  return base.empty() ? base : base + "/.local/share";
}

// The device a path is on, or would be on once made: that of its nearest
// existing folder.
std::optional<dev_t> DeviceOf(std::string path) {
  for (;;) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) return status.st_dev;
    // A file where a folder of the way should be is looked past as well:
    // what counts is the file system the trash belongs on.
    if ((errno != ENOENT && errno != ENOTDIR) || path == "/") return std::nullopt;
    path = Parent(path);
  }
}

// The top of the file system the folder is on: the highest folder above it
// on the same device.
std::string TopOf(std::string folder, dev_t device) {
  while (folder != "/") {
    struct stat status {};
    const std::string parent = Parent(folder);
    if (stat(parent.c_str(), &status) != 0 || status.st_dev != device) break;
    folder = parent;
  }
  return folder;
}

// The home trash when the file is on its file system; else the trash at the
// top of the file's own: $topdir/.Trash/$uid when the administrator made
// $topdir/.Trash a sticky folder (not a link), else $topdir/.Trash-$uid.
std::optional<Trash> FindTrash(const std::string& folder, dev_t device) {
  const std::string dataHome = DataHome();
  if (!dataHome.empty() && DeviceOf(dataHome + "/Trash") == device) {
    if (!MakeFolders(dataHome + "/Trash")) return std::nullopt;
    return OpenTrash(dataHome + "/Trash", "", true);
  }
  const std::string top = TopOf(folder, device);
  const std::string base = top == "/" ? "" : top;
  const std::string uid = std::to_string(geteuid());
  struct stat shared {}, own {};
  if (lstat((base + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)) {
    const std::string dir = base + "/.Trash/" + uid;
    mkdir(dir.c_str(), 0700);
    if (lstat(dir.c_str(), &own) == 0 && IsOwnFolder(own) && own.st_dev == device) {
      if (auto trash = OpenTrash(dir, top, false)) return trash;
    }
  }
  const std::string dir = base + "/.Trash-" + uid;
  mkdir(dir.c_str(), 0700);
  if (lstat(dir.c_str(), &own) != 0 || !IsOwnFolder(own) || own.st_dev != device) return std::nullopt;
  return OpenTrash(dir, top, false);
}

std::string InfoText(const std::string& encodedPath) {
  const time_t now = time(nullptr);
  struct tm local {};
  char date[32] = "";
  if (localtime_r(&now, &local) != nullptr) strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + encodedPath + "\nDeletionDate=" + date + "\n";
}

bool WriteAllAt(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// The names tried for an entry: the file's own, then with ".2", ".3", ...;
// shortened where need be so that the info file's name still fits, and never
// cut inside a UTF-8 character.
std::string Candidate(const std::string& name, unsigned number) {
  std::string suffix;
  if (number >= 2) suffix.append(1, '.').append(std::to_string(number));
  const std::size_t room = NAME_MAX - (sizeof kInfoSuffix - 1) - suffix.size();
  std::size_t keep = std::min(name.size(), room);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep) + suffix;
}

// An info file whose entry never came, because the process that made it was
// killed in between, for this same original path (or left empty a while
// ago), is taken over: nobody holds its lock, and nothing under its name in
// files/.
Descriptor TakeOverAbandoned(const Trash& trash, const std::string& name, const std::string& infoText) {
  struct stat entry {};
  if (fstatat(trash.files.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    return Descriptor();
  }
  Descriptor info(openat(trash.info.get(), (name + kInfoSuffix).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (info.get() < 0 || flock(info.get(), LOCK_EX | LOCK_NB) != 0) return Descriptor();
  char text[8192];
  const ssize_t got = pread(info.get(), text, sizeof text, 0);
  if (got < 0) return Descriptor();
  if (got == 0) {
    // Made by name by a process that ended before it wrote a line (where
    // there are no unnamed files): a minute on, nobody is writing it.
    struct stat status {};
    if (fstat(info.get(), &status) != 0 || time(nullptr) - status.st_mtime < 60) return Descriptor();
  } else {
    const std::string pathLine = infoText.substr(0, infoText.find("\nDeletionDate="));
    if (std::string(text, static_cast<std::size_t>(got)).compare(0, pathLine.size(), pathLine) != 0) {
      return Descriptor();
    }
  }
  if (fstatat(trash.files.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    return Descriptor();
  }
  if (ftruncate(info.get(), 0) != 0) return Descriptor();
  return info;
}

// Where the file system offers unnamed files, the info file is written and
// locked before it has a name, and then linked under its name, which fails
// like an exclusive create when the name is taken: it appears whole, so no
// process, however it ends, leaves an empty one that nobody could tell from
// one being written. -1 where there are no unnamed files (or no /proc to
// name them through, or the copy was told to do without them); an
// exclusive create serves there.
Descriptor WrittenUnnamed(const Trash& trash, const std::string& infoText) {
#ifdef O_TMPFILE
  if (!posix_copy::UnnamedTempFilesAllowed() || access("/proc/self/fd", X_OK) != 0) return Descriptor();
  Descriptor info(openat(trash.info.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (info.get() < 0 || flock(info.get(), LOCK_EX) != 0 || !WriteAllAt(info.get(), infoText)) return Descriptor();
  return info;
#else
  return Descriptor();
#endif
}

// Gives the info file infoName: linked when it was written unnamed, else
// made exclusively and written. 0, or the errno (EEXIST: the name is taken).
int CreateInfo(const Trash& trash, const std::string& infoName, const std::string& infoText, Descriptor& unnamed,
               Descriptor& info) {
  if (unnamed.get() >= 0) {
    const std::string proc = "/proc/self/fd/" + std::to_string(unnamed.get());
    if (linkat(AT_FDCWD, proc.c_str(), trash.info.get(), infoName.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
    info = std::move(unnamed);
    return 0;
  }
  Descriptor named(
      openat(trash.info.get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (named.get() < 0) return errno;
  // Empty until locked, so no other replacement can mistake it for an
  // abandoned one of its own path.
  flock(named.get(), LOCK_EX);
  if (!WriteAllAt(named.get(), infoText)) {
    unlinkat(trash.info.get(), infoName.c_str(), 0);
    return EIO;
  }
  info = std::move(named);
  return 0;
}

// Reserves a name in the trash by making its info file, which stays locked
// while the descriptor is open. The name, or "" when none could be had.
std::string Reserve(const Trash& trash, const std::string& name, const std::string& infoText, Descriptor& lock) {
  constexpr unsigned kAttempts = 10000;
  Descriptor unnamed = WrittenUnnamed(trash, infoText);
  for (unsigned number = 1; number <= kAttempts; ++number) {
    const std::string candidate = Candidate(name, number);
    const std::string infoName = candidate + kInfoSuffix;
    Descriptor info;
    const int error = CreateInfo(trash, infoName, infoText, unnamed, info);
    if (error == EEXIST) {
      info = TakeOverAbandoned(trash, candidate, infoText);
      if (info.get() < 0) continue;
      if (!WriteAllAt(info.get(), infoText)) return "";
    } else if (error == EINTR) {
      --number;
      continue;
    } else if (error != 0) {
      return "";
    }
    lock = std::move(info);
    return candidate;
  }
  return "";
}

// Where the open folder lies now, as the system names it: the trash must
// name the file where it really is, whatever path the folder was opened by
// and wherever it has been moved since. "" without /proc, which tells it.
std::string AbsoluteFolder(int folder) {
  const std::string proc = "/proc/self/fd/" + std::to_string(folder);
  std::string path(PATH_MAX, '\0');
  const ssize_t length = readlink(proc.c_str(), path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size() || path[0] != '/') return "";
  path.resize(static_cast<std::size_t>(length));
  // A folder removed meanwhile: the rename fails by itself.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return "";
  return path;
}

int Rename(int folder, const char* from, const char* to) { return renameat(folder, from, folder, to) == 0 ? 0 : errno; }

}  // namespace

void SetStepHook(std::function<void(Step)> hook) { StepHook() = std::move(hook); }

int RenameOverKeepingOld(int folder, const char* from, const char* to) {
  struct stat folderStatus {}, old {};
  // Nothing there (anymore): nothing to keep.
  if (fstatat(folder, to, &old, AT_SYMLINK_NOFOLLOW) != 0 || fstat(folder, &folderStatus) != 0) {
    return Rename(folder, from, to);
  }
  const std::string absolute = AbsoluteFolder(folder);
  std::optional<Trash> trash;
  if (!absolute.empty()) trash = FindTrash(absolute, folderStatus.st_dev);
  if (!trash) return Rename(folder, from, to);

  const std::string original = (absolute == "/" ? "" : absolute) + "/" + to;
  // Paths in a trash at a file system's top start from there.
  const std::string recorded = trash->topdir.empty() ? original
                                                     : original.substr(trash->topdir == "/" ? 1 : trash->topdir.size() + 1);
  Descriptor lock;
  const std::string name = Reserve(*trash, to, InfoText(PercentEncoded(recorded)), lock);
  if (name.empty()) return Rename(folder, from, to);
  const std::string infoName = name + kInfoSuffix;
  Reached(Step::kInfoWritten);

  // The entry itself is linked, a symbolic link as such: the rename below
  // replaces the link, never what it points to.
  if (linkat(folder, to, trash->files.get(), name.c_str(), 0) != 0) {
    unlinkat(trash->info.get(), infoName.c_str(), 0);
    return Rename(folder, from, to);
  }
  Reached(Step::kLinked);

  if (const int error = Rename(folder, from, to)) {
    // The old file stays where it was, so the trash gives it up again: the
    // entry first, so that no entry is ever without its info.
    unlinkat(trash->files.get(), name.c_str(), 0);
    unlinkat(trash->info.get(), infoName.c_str(), 0);
    return error;
  }
  return 0;
}

}  // namespace posix_trash
