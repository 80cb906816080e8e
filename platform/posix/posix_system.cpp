// The system's services on POSIX: each is one call into the file that
// does that job.
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/posix/posix_system.h"

#include "platform/posix/code_page_posix.h"
#include "platform/posix/copy_file_posix.h"
#include "platform/posix/help_posix.h"

// readlink writes no terminating NUL and returns the byte count, so the string is cut to n bytes;
// where /proc is not mounted or the call fails, the result is an empty CString.
CString PosixSystem::GetModuleFileName() const {
  std::string path(PATH_MAX, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return CString();
  path.resize(static_cast<std::size_t>(n));
  return CString(path);
}

bool PosixSystem::IsRegularFile(const CString& path) const {
  // A name cannot hold a NUL byte; the call would see only its first part.
  if (path.bytes().find('\0') != std::string::npos) return false;
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts as one, while a missing file
  // or a dangling link gives false.
  return stat(path.bytes().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int PosixSystem::MaxPathBuffer() const { return PATH_MAX; }

int PosixSystem::PathBufferUnits(const CString& path) const { return path.GetLength(); }

CString PosixSystem::DefaultDataFolder() const {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the password database, then to "/"; a slash is added only
  // when missing, so HOME="/home/u" gives "/home/u/mydata" and "/" gives "/mydata".
  if (home == nullptr || *home == '\0') {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/";
  }
  std::string folder(home);
  if (folder.empty() || folder.back() != '/') folder += '/';
  return CString(folder + "mydata");
}

DWORD PosixSystem::CopyFile(const CString& source, const CString& destination, bool failIfExists,
                            CopyProgress* progress) {
  // This and the help and text services below only forward to the functions of the namespaces they
  // name.
  return posix_copy::CopyFile(source, destination, failIfExists, progress);
}

bool PosixSystem::LaunchHelp(const CString& helpFilePath, UINT command, DWORD data) {
  return posix_help::LaunchHelp(helpFilePath, command, data);
}

std::string PosixSystem::CodePageToUtf8(std::string_view text, const CodePage& codePage) const {
  return posix_text::CodePageToUtf8(text, codePage);
}

std::string PosixSystem::Utf8ToCodePage(std::string_view utf8, const CodePage& codePage) const {
  return posix_text::Utf8ToCodePage(utf8, codePage);
}
