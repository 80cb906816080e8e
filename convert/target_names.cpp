#include "convert/target_names.h"

#include <string>
#include <string_view>

#include "rules/windows_names.h"

namespace target_names {

CString NormalizeExtension(const CString& typed, const CodePage& codePage) {
  if (typed.Find('.', 0, codePage) == 0) return typed;
  return CString(".") + typed;
}

CString GetBaseName(const CString& sourcePath, PathStyle style, const CodePage& codePage) {
  // Only the joining separator ends the folder part here: a "/" or ":" in a
  // Windows path stays in the file name.
  const char separator = PathSeparator(style);
  const CString fileName = sourcePath.Mid(FileNameStart(sourcePath, std::string_view(&separator, 1), codePage));
  const int dot = fileName.Find('.', 0, codePage);
  return fileName.Left(dot);
}

CString MakeDestinationPath(const CString& folder, const CString& baseName, const CString& extension,
                            PathStyle style) {
  return folder + CString(std::string(1, PathSeparator(style))) + baseName + extension;
}

bool IsPlainFileName(const CString& name, PathStyle style, const CodePage& codePage) {
  if (name == CString(".") || name == CString("..")) return false;
  // POSIX reads every 0x2F byte as "/", whatever character it seems to
  // belong to in the code page; Windows knows the code page's characters.
  if (style == PathStyle::kPosix) return name.bytes().find('/') == std::string::npos;
  return name.FindOneOf(PathSeparators(style), codePage) < 0;
}

namespace {

// The name's characters as Windows' name rules read them (which is only
// ASCII and the superscripts of Latin-1): ASCII as it is, the Latin-1 range
// where the code page spells it recognisably, any other character as one
// value outside ASCII.
std::u32string WindowsCharacters(const CString& name, const CodePage& codePage) {
  constexpr char32_t kOther = 0xFFFD;
  const bool latin1 =
      codePage.kind() == CodePage::Kind::kSingleByte && (codePage.id() == 1252 || codePage.id() == 28591);
  const bool utf8 = codePage.kind() == CodePage::Kind::kUtf8;
  const std::string_view text(name.bytes());
  std::u32string characters;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = codePage.CharLength(text, pos);
    const auto first = static_cast<unsigned char>(text[pos]);
    const auto second = length == 2 ? static_cast<unsigned char>(text[pos + 1]) : 0;
    char32_t c = kOther;
    if (length == 1 && (first < 0x80 || (latin1 && first >= 0xA0))) c = first;
    if (utf8 && length == 2 && first == 0xC2) c = second;  // U+0080 to U+00BF
    characters += c;
    pos += length;
  }
  return characters;
}

}  // namespace

bool IsWritableFileName(const CString& name, PathStyle style, const CodePage& codePage) {
  if (name.IsEmpty() || name.bytes().find('\0') != std::string::npos) return false;
  if (!IsPlainFileName(name, style, codePage)) return false;
  if (style == PathStyle::kPosix) return true;
  return windows_names::Judge(WindowsCharacters(name, codePage)) == windows_names::Verdict::kWritable;
}

std::optional<CString> DestinationPathFor(const CString& folder, const CString& baseName, const CString& extension,
                                          PathStyle style, const CodePage& codePage) {
  if (!IsWritableFileName(baseName + extension, style, codePage)) return std::nullopt;
  CString path = MakeDestinationPath(folder, baseName, extension, style);
  if (path.ReverseFindOneOf(PathSeparators(style), codePage) != folder.GetLength()) return std::nullopt;
  return path;
}

}  // namespace target_names
