// Module path, kinds of files, path limits and the user's folders on POSIX.
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "framework/services.h"

CString GetModuleFileName() {
  std::string path(PATH_MAX, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return CString();
  path.resize(static_cast<std::size_t>(n));
  return CString(path);
}

bool IsRegularFile(const CString& path) {
  // A name cannot hold a NUL byte; the call would see only its first part.
  if (path.bytes().find('\0') != std::string::npos) return false;
  struct stat info {};
  return stat(path.bytes().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int MaxPathBuffer() { return PATH_MAX; }

int PathBufferUnits(const CString& path) { return path.GetLength(); }

CString DefaultDataFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/";
  }
  std::string folder(home);
  if (folder.empty() || folder.back() != '/') folder += '/';
  return CString(folder + "mydata");
}
