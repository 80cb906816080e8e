// Text across the toolkit edge: any bytes, read as text in the code page
// and as UTF-8 from the toolkit, converted there and back. A name comes back
// as the same name or is refused; it never turns into another valid name.
// Input: the setting byte, then the bytes.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/services.h"
#include "fuzz/fuzz_input.h"
#include "platform/posix/posix_system.h"
#include "platform/qt/text_bridge.h"

namespace {

// The conversions are the system's, installed as the program's start does.
struct SystemInstalled {
  SystemInstalled() { AfxSetSystem(&system); }
  PosixSystem system;
};
const SystemInstalled installed;

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool IsPrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Bytes in the code page, as the program holds a name.
void FromTheProgram(const fuzz::Setting& s, std::string_view bytes) {
  const std::string plain = CodePageToUtf8(bytes, s.codePage);
  if (s.codePage.kind() != CodePage::Kind::kUtf8 && !IsValidUtf8(plain)) {
    fuzz::Fail(s, "converted to malformed UTF-8: " + fuzz::Escaped(bytes));
  }
  const std::optional<std::string> exact = CodePageToUtf8Exact(bytes, s.codePage);
  if (exact) {
    if (!IsValidUtf8(*exact) || exact->find(kReplacementCharacter) != std::string::npos || *exact != plain) {
      fuzz::Fail(s, "exact conversion " + fuzz::Escaped(*exact) + " of " + fuzz::Escaped(bytes));
    }
    const std::optional<std::string> back = Utf8ToCodePageExact(*exact, s.codePage);
    if (!back) fuzz::Fail(s, "a name read from the code page cannot be written back: " + fuzz::Escaped(bytes));
    // Code page 932 has two codes for some characters: other bytes, same name.
    if (*back != bytes && CodePageToUtf8Exact(*back, s.codePage) != exact) {
      fuzz::Fail(s, fuzz::Escaped(bytes) + " came back as another name, " + fuzz::Escaped(*back));
    }
  }

  // Through the toolkit's own string, as the windows show and read text.
  const ScopedCodePage active(s.codePage);
  const std::optional<CString> read = FromQStringExact(ToQString(CString(bytes)));
  if (exact && !read) fuzz::Fail(s, "the toolkit lost a name it was given whole: " + fuzz::Escaped(bytes));
  if (read && read->bytes() != bytes && (!exact || CodePageToUtf8Exact(read->bytes(), s.codePage) != exact)) {
    fuzz::Fail(s, fuzz::Escaped(bytes) + " came back from the toolkit as " + fuzz::Escaped(read->bytes()));
  }
}

// The same bytes as UTF-8, as the toolkit hands a name over.
void FromTheToolkit(const fuzz::Setting& s, std::string_view utf8) {
  const std::optional<std::string> text = Utf8ToCodePageExact(utf8, s.codePage);
  if (text && CodePageToUtf8(*text, s.codePage) != utf8) {
    fuzz::Fail(s, fuzz::Escaped(utf8) + " became " + fuzz::Escaped(*text) + ", another name");
  }
  // Every code page here holds plain ASCII as it is.
  if (IsPrintableAscii(utf8) && text != std::string(utf8)) {
    fuzz::Fail(s, "plain ASCII " + fuzz::Escaped(utf8) + " was not taken as it is");
  }

  const ScopedCodePage active(s.codePage);
  const QString shown = FromUtf8KeepingEveryCharacter(utf8);
  const std::optional<CString> read = FromQStringExact(shown);
  if (read && CodePageToUtf8(read->bytes(), s.codePage) != shown.toStdString()) {
    fuzz::Fail(s, fuzz::Escaped(utf8) + " was read from the toolkit as " + fuzz::Escaped(read->bytes()));
  }
  if (text && (!read || read->bytes() != *text)) {
    fuzz::Fail(s, "the toolkit and the program convert " + fuzz::Escaped(utf8) + " differently");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fuzz::Setting setting = fuzz::ReadSetting(data[0]);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  FromTheProgram(setting, bytes);
  FromTheToolkit(setting, bytes);
  return 0;
}
