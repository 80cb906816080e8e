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
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/trash_location.h"
#include "platform/posix/unnamed_file.h"
#include "rules/file_url.h"

namespace posix_trash {
namespace {

using posix::FileDescriptor;

std::function<void(Step)>& StepHook() {
  static std::function<void(Step)> hook;
  return hook;
}

void Reached(Step step) {
  if (const auto& hook = StepHook()) hook(step);
}

constexpr char kInfoSuffix[] = ".trashinfo";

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
FileDescriptor TakeOverAbandoned(const Trash& trash, const std::string& name, const std::string& infoText) {
  struct stat entry {};
  if (fstatat(trash.files.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    return FileDescriptor();
  }
  FileDescriptor info(openat(trash.info.get(), (name + kInfoSuffix).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (info.get() < 0 || flock(info.get(), LOCK_EX | LOCK_NB) != 0) return FileDescriptor();
  char text[8192];
  const ssize_t got = pread(info.get(), text, sizeof text, 0);
  if (got < 0) return FileDescriptor();
  if (got == 0) {
    // Made by name by a process that ended before it wrote a line (where
    // there are no unnamed files): a minute on, nobody is writing it.
    struct stat status {};
    if (fstat(info.get(), &status) != 0 || time(nullptr) - status.st_mtime < 60) return FileDescriptor();
  } else {
    const std::string pathLine = infoText.substr(0, infoText.find("\nDeletionDate="));
    if (std::string(text, static_cast<std::size_t>(got)).compare(0, pathLine.size(), pathLine) != 0) {
      return FileDescriptor();
    }
  }
  if (fstatat(trash.files.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    return FileDescriptor();
  }
  if (ftruncate(info.get(), 0) != 0) return FileDescriptor();
  return info;
}

// Where the file system offers unnamed files, the info file is written and
// locked before it has a name, and then linked under its name, which fails
// like an exclusive create when the name is taken: it appears whole, so no
// process, however it ends, leaves an empty one that nobody could tell from
// one being written. No descriptor where there are no unnamed files (or
// no /proc to name them through, or they are not allowed); an exclusive
// create serves there.
FileDescriptor WrittenUnnamed(const Trash& trash, const std::string& infoText) {
  FileDescriptor info = posix::OpenUnnamed(trash.info.get(), 0600, true);
  if (info.get() < 0 || flock(info.get(), LOCK_EX) != 0 || !WriteAllAt(info.get(), infoText)) return {};
  return info;
}

// Gives the info file infoName: linked when it was written unnamed, else
// made exclusively and written. 0, or the errno (EEXIST: the name is taken).
int CreateInfo(const Trash& trash, const std::string& infoName, const std::string& infoText, FileDescriptor& unnamed,
               FileDescriptor& info) {
  if (unnamed.get() >= 0) {
    if (const int error = posix::NameUnnamed(unnamed.get(), trash.info.get(), infoName.c_str())) return error;
    info = std::move(unnamed);
    return 0;
  }
  FileDescriptor named(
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
std::string Reserve(const Trash& trash, const std::string& name, const std::string& infoText, FileDescriptor& lock) {
  constexpr unsigned kAttempts = 10000;
  FileDescriptor unnamed = WrittenUnnamed(trash, infoText);
  for (unsigned number = 1; number <= kAttempts; ++number) {
    const std::string candidate = Candidate(name, number);
    const std::string infoName = candidate + kInfoSuffix;
    FileDescriptor info;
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
  FileDescriptor lock;
  const std::string name = Reserve(*trash, to, InfoText(file_url::PercentEncoded(recorded)), lock);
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
