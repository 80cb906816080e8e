/*
 * Decides how many bytes make one character in each kind of code page, keeps the active code page,
 * and converts or checks text between a code page and UTF-8. CharLength chooses by kind: Shift-JIS
 * by its lead and trail byte ranges, UTF-8 by its lead and continuation bytes, the C library by
 * mbrlen, and single-byte always 1. The active code page is one function-local static, UTF-8 until
 * SetActiveCodePage replaces it. The exact conversions go through the system services and keep a
 * result only when it is well formed, holds no U+FFFD and survives a round trip unchanged.
 */
#include "framework/code_page.h"

#include <cwchar>

#include "framework/services.h"

namespace {

// Continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length comes from the lead byte and is then checked. A sequence that runs past the end or
// meets a non-continuation byte counts as 1. For example, 0xE3 followed by 'a' gives 1, so the 'a'
// is read on its own. The narrower second-byte ranges of IsValidUtf8 are not applied here.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  if (pos + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[pos + i]))) return 1;
  }
  return length;
}

std::size_t CLibrarySequenceLength(std::string_view text, std::size_t pos) {
  // A fresh state on each call, so each character is measured without shift state carried over
  // from the one before.
  std::mbstate_t state{};
  const std::size_t n = std::mbrlen(text.data() + pos, text.size() - pos, &state);
  // Invalid, incomplete and NUL all count as a single byte.
  if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) return 1;
  return n;
}

// A function-local static, so the UTF-8 default exists on first use whatever order the files'
// statics are initialised in.
CodePage& Active() {
  static CodePage active = CodePage::Utf8();
  return active;
}

}  // namespace

bool CodePage::IsLeadByte(unsigned char byte) const {
  switch (kind_) {
    case Kind::kShiftJis:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case Kind::kUtf8:
      return byte >= 0xC2 && byte <= 0xF4;
    case Kind::kSingleByte:
      return false;
    case Kind::kCLibrary: {
      std::mbstate_t state{};
      const char c = static_cast<char>(byte);
      // mbrlen returns -2 when this one byte begins an incomplete character, which is what a lead
      // byte is in the current locale.
      return std::mbrlen(&c, 1, &state) == static_cast<std::size_t>(-2);
    }
  }
  return false;
}

std::size_t CodePage::CharLength(std::string_view text, std::size_t pos) const {
  // A position past the end counts as 1, so a caller's walk still advances and ends.
  if (pos >= text.size()) return 1;
  switch (kind_) {
    case Kind::kShiftJis: {
      if (!IsLeadByte(static_cast<unsigned char>(text[pos])) || pos + 1 >= text.size()) return 1;
      // Only a real trail byte joins the lead byte: a stray lead byte must
      // not hide the "/" or "." after it.
      const auto trail = static_cast<unsigned char>(text[pos + 1]);
      // For example, 0x83 0x2F: 0x2F is outside both trail ranges, so 0x83 stands alone and the
      // '/' is read as a character of its own.
      return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC) ? 2 : 1;
    }
    case Kind::kUtf8:
      return Utf8SequenceLength(text, pos);
    case Kind::kSingleByte:
      return 1;
    case Kind::kCLibrary:
      return CLibrarySequenceLength(text, pos);
  }
  return 1;
}

const CodePage& ActiveCodePage() { return Active(); }

void SetActiveCodePage(const CodePage& codePage) { Active() = codePage; }

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    // The second byte's range shuts out overlong forms, surrogates and
    // code points past U+10FFFF (RFC 3629, table 3-7 of Unicode).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // For example, E0 80 80 (an overlong U+0000) fails because 0x80 < 0xA0, and ED A0 80 (the
      // surrogate U+D800) fails because 0xA0 > 0x9F.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // Checked before text[pos + 1] is read, so a sequence cut off at the end fails instead of
    // reading past it.
    if (pos + length > text.size()) return false;
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < low || second > high) return false;
    for (std::size_t i = 2; i < length; ++i) {
      if (!IsContinuation(static_cast<unsigned char>(text[pos + i]))) return false;
    }
    pos += length;
  }
  return true;
}

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Unicode text that names a file as it was meant: well formed, and with no
// character already lost on the way.
bool IsWholeUnicodeName(std::string_view utf8) {
  return IsValidUtf8(utf8) && utf8.find(kReplacementCharacter) == std::string_view::npos;
}

}  // namespace

std::optional<std::string> CodePageToUtf8Exact(std::string_view text, const CodePage& codePage) {
  std::string utf8 = CodePageToUtf8(text, codePage);
  if (!IsWholeUnicodeName(utf8)) return std::nullopt;
  // The bytes are kept only when their UTF-8 converted back to the code page and forward again
  // gives the same UTF-8, so a byte whose character returns as another is refused.
  if (CodePageToUtf8(Utf8ToCodePage(utf8, codePage), codePage) != utf8) return std::nullopt;
  return utf8;
}

std::optional<std::string> Utf8ToCodePageExact(std::string_view utf8, const CodePage& codePage) {
  if (!IsWholeUnicodeName(utf8)) return std::nullopt;
  std::string text = Utf8ToCodePage(utf8, codePage);
  // The result must convert back to exactly the UTF-8 given. U+00A5 becoming 0x5C on code page 932
  // comes back as a backslash and is refused.
  if (CodePageToUtf8(text, codePage) != utf8) return std::nullopt;
  return text;
}

std::string CodePageToUtf8(std::string_view text, const CodePage& codePage) {
  // Every kind of code page, including UTF-8, converts through the system services returned by
  // AfxGetSystem().
  return AfxGetSystem().CodePageToUtf8(text, codePage);
}

std::string Utf8ToCodePage(std::string_view utf8, const CodePage& codePage) {
  return AfxGetSystem().Utf8ToCodePage(utf8, codePage);
}
