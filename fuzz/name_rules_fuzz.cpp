// Any listed path, in any folder, with each preset extension: the base name
// is cut at whole characters, and the destination is the folder, one
// separator and a name that stays there, or the file is passed over.
// Input: the setting byte, then the folder, a NUL and the listed path; with
// no NUL, all of it is the path and the folder is a plain one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/presets.h"
#include "fuzz/name_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fuzz::Setting setting = fuzz::ReadSetting(data[0]);
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string folder = setting.style == PathStyle::kWindows ? "D:\\out" : "/out";
  std::string source(rest);
  if (const std::size_t nul = rest.find('\0'); nul != std::string_view::npos) {
    folder = rest.substr(0, nul);
    source = rest.substr(nul + 1);
  }
  constexpr std::size_t kPresets = std::size(kPresetExtensions);
  fuzz::CheckDestination(setting, folder, source, kPresetExtensions[setting.choice % kPresets]);
  return 0;
}
