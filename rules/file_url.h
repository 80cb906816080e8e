// A file's path as a URL, the way the manual is handed to a browser and the
// desktop trash's info files write a path.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace file_url {

// Every byte but the unreserved ones and "/" as %XX; plainAt1 is one more
// byte that stands as it is at position 1 (a drive's ":").
inline std::string PercentEncoded(std::string_view path, char plainAt1 = '/') {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/' || (i == 1 && c == plainAt1);
    if (plain) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

// The file: URL of the manual at a UTF-8 path, and for a help context other
// than 0 the fragment of its section ("#ctx-4e22", the context in hex).
// A Windows path has "\" read as "/": a drive path becomes
// file:///C:/..., a network path (\\server\share) file://server/share.
// A POSIX path keeps every byte, "\" percent-encoded: file:///home/....
inline std::string ManualUrl(std::string path, bool windowsPath, unsigned long helpContext) {
  std::string url = "file:";
  if (windowsPath) {
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
  }
  const bool drivePath = windowsPath && path.size() >= 2 && path[1] == ':' &&
                         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (windowsPath && path.rfind("//", 0) == 0) {
    url += "//";
    path.erase(0, 2);
  } else if (!path.empty() && path[0] == '/') {
    url += "//";
  } else {
    url += "///";
  }
  url += PercentEncoded(path, drivePath ? ':' : '/');
  if (helpContext != 0) {
    char fragment[32];
    std::snprintf(fragment, sizeof fragment, "#ctx-%lx", helpContext);
    url += fragment;
  }
  return url;
}

}  // namespace file_url
