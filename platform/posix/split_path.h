// A path's folder and the name in it, as the copy and the trash address a
// file by its folder's descriptor and its name.
#pragma once

#include <string>

namespace posix {

// "a/b" -> "a", "b"; "b" -> ".", "b"; "/b" -> "/", "b".
struct SplitName {
  std::string folder;
  std::string name;
};

inline SplitName SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace posix
