// Any typed extension: normalised, it is the typed text with one "." in
// front unless it has one already; joined to each kind of listed file, it
// gives a destination in the chosen folder or none, and on Windows never a
// name Windows would read as another file, a stream or a device.
// Input: the setting byte (its choice picks the listed file), then the typed
// text, any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/name_oracle.h"

namespace {

// File names whose base names differ in kind: ordinary, empty (no "." or a
// leading one), a device's, with spaces, and 表 in code page 932, whose
// second byte is that of "\".
constexpr const char* kFileNames[] = {
    "report.doc", "README", ".profile",         "archive.tar.gz", "\x95\x5C.txt", "nul.txt",
    "Com1.c",     "a b .c", "\xE8\xA1\xA8.txt", "x\x81",          "..",           "\xB9.txt",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fuzz::Setting setting = fuzz::ReadSetting(data[0]);
  const std::string typed(reinterpret_cast<const char*>(data) + 1, size - 1);

  const CString normalized = target_names::NormalizeExtension(CString(typed), setting.codePage);
  const std::string expected = !typed.empty() && typed[0] == '.' ? typed : "." + typed;
  if (normalized.bytes() != expected) {
    fuzz::Fail(setting, "typed " + fuzz::Escaped(typed) + " normalised to " + fuzz::Escaped(normalized.bytes()));
  }

  const bool windows = setting.style == PathStyle::kWindows;
  const std::string folder = windows ? "D:\\out" : "/out";
  const std::string source =
      (windows ? "C:\\data\\" : "/data/") + std::string(kFileNames[setting.choice % std::size(kFileNames)]);
  fuzz::CheckDestination(setting, folder, source, normalized.bytes());
  return 0;
}
