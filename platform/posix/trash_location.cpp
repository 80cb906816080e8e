// Where the old file of a replacement goes: the trash of the file system
// it lies on, as the freedesktop.org layout finds it, made where missing.
#include "platform/posix/trash_location.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace posix_trash {
namespace {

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
  posix::FileDescriptor trash(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow));
  if (trash.get() < 0) return std::nullopt;
  Trash opened;
  opened.topdir = std::move(topdir);
  for (auto [name, fd] : {std::pair{"files", &opened.files}, std::pair{"info", &opened.info}}) {
    if (mkdirat(trash.get(), name, 0700) != 0 && errno != EEXIST) return std::nullopt;
    *fd = posix::FileDescriptor(openat(trash.get(), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow));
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

}  // namespace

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

}  // namespace posix_trash
