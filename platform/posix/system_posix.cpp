// Module path, path limits and the user's folders on POSIX.
#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "framework/services.h"

CString GetModuleFileName() {
  std::string path(PATH_MAX, '\0');
  // The byte count from readlink sets the string's length, and a failure, such as no /proc, gives
  // an empty CString.
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return CString();
  path.resize(static_cast<std::size_t>(n));
  return CString(path);
}

int MaxPathBuffer() { return PATH_MAX; }

int PathBufferUnits(const CString& path) { return path.GetLength(); }

CString DefaultDataFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; the password database, then "/", stand in, and the slash check
  // keeps "/" from becoming "//mydata".
  if (home == nullptr || *home == '\0') {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/";
  }
  std::string folder(home);
  if (folder.empty() || folder.back() != '/') folder += '/';
  return CString(folder + "mydata");
}
