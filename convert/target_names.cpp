#include "convert/target_names.h"

CString NormalizeExtension(const CString& typed, const CodePage& codePage) {
  if (typed.Find('.', 0, codePage) == 0) return typed;
  return CString(".") + typed;
}

CString GetBaseName(const CString& sourcePath, PathStyle style, const CodePage& codePage) {
  const int length = sourcePath.GetLength();
  const int separator = sourcePath.ReverseFind(PathSeparator(style), codePage);
  const CString fileName = sourcePath.Right(length - separator - 1);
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

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (AsciiUpper(text[i]) != upper[i]) return false;
  }
  return true;
}

// Windows counts the superscripts 1, 2 and 3 of ISO 8859-1 as digits of
// COM and LPT names; they exist only where the code page has them.
bool IsDeviceDigit(std::string_view text, const CodePage& codePage) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return true;
  static constexpr std::string_view kUtf8[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  static constexpr std::string_view kLatin1[] = {"\xB9", "\xB2", "\xB3"};
  const bool latin1 =
      codePage.kind() == CodePage::Kind::kSingleByte && (codePage.id() == 1252 || codePage.id() == 28591);
  for (int i = 0; i < 3; ++i) {
    if ((codePage.kind() == CodePage::Kind::kUtf8 && text == kUtf8[i]) || (latin1 && text == kLatin1[i])) return true;
  }
  return false;
}

// Windows reads the part before the first "." with its trailing spaces
// dropped, in any letter case.
bool IsWindowsDeviceName(const CString& name, const CodePage& codePage) {
  const int dot = name.Find('.', 0, codePage);
  std::string_view stem(name.bytes());
  if (dot >= 0) stem = stem.substr(0, static_cast<std::size_t>(dot));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (EqualsIgnoringAsciiCase(stem, device)) return true;
  }
  return stem.size() > 3 && (EqualsIgnoringAsciiCase(stem.substr(0, 3), "COM") ||
                             EqualsIgnoringAsciiCase(stem.substr(0, 3), "LPT")) &&
         IsDeviceDigit(stem.substr(3), codePage);
}

bool HasCharacterWindowsRefuses(const CString& name, const CodePage& codePage) {
  const std::string_view text(name.bytes());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = codePage.CharLength(text, pos);
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (length == 1 && (byte < 0x20 || std::string_view("<>:\"/\\|?*").find(text[pos]) != std::string_view::npos)) {
      return true;
    }
    pos += length;
  }
  return false;
}

}  // namespace

bool IsWritableFileName(const CString& name, PathStyle style, const CodePage& codePage) {
  if (name.IsEmpty() || name.bytes().find('\0') != std::string::npos) return false;
  if (!IsPlainFileName(name, style, codePage)) return false;
  if (style == PathStyle::kPosix) return true;
  const char last = name.bytes().back();
  return last != '.' && last != ' ' && !HasCharacterWindowsRefuses(name, codePage) &&
         !IsWindowsDeviceName(name, codePage);
}

std::optional<CString> DestinationPathFor(const CString& folder, const CString& baseName, const CString& extension,
                                          PathStyle style, const CodePage& codePage) {
  if (!IsWritableFileName(baseName + extension, style, codePage)) return std::nullopt;
  CString path = MakeDestinationPath(folder, baseName, extension, style);
  if (path.ReverseFindOneOf(PathSeparators(style), codePage) != folder.GetLength()) return std::nullopt;
  return path;
}
