// The Windows build's in-memory dialog template: any template data the
// resources could hold gives a template the dialog manager reads back as
// that data. The check is a reader written from the documented layouts
// (DLGTEMPLATE / DLGTEMPLATEEX, DLGITEMTEMPLATE / DLGITEMTEMPLATEEX), not
// from the builder.
//
// Input, little-endian, zeros once the bytes run out:
//   flags u8 (bit 0 extended, bit 1 italic), help id u32, style u32,
//   extended style u32, x y cx cy i16, point size u16, weight u16,
//   charset u8, caption text, font text, item count u8, then per item:
//   class u8, style u32, x y cx cy i16, id i32 (i16 in a plain template),
//   icon id u16, text.
//   A text is a length byte and that many bytes; 0xFF is no text at all
//   (a null pointer). The data holds C strings: a text ends at its first NUL.
//
// What a real template can hold bounds the input: the resources are the
// program's own, a handful of controls in 16-bit dialog units, 16-bit ids
// in a plain template and 16-bit resource numbers for icons; a font's
// size, weight and charset fit their fields. The layouts have no room for
// more, so the input stays within them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialog_template.h"
#include "platform/win32/api/text_api.h"
#include "platform/win32/dialog_template_win32.h"

namespace {

class InputReader {
 public:
  InputReader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t Bytes(int n) {
    std::uint32_t value = 0;
    for (int k = 0; k < n; ++k) value |= std::uint32_t{Byte()} << (8 * k);
    return value;
  }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Short() { return static_cast<std::int16_t>(Bytes(2)); }
  // Kept alive in texts_; nullptr for "no text".
  const char8_t *Text() {
    const std::uint8_t length = Byte();
    if (length == 0xFF) return nullptr;
    std::u8string text;
    for (int k = 0; k < length && at_ < size_; ++k) text += static_cast<char8_t>(Byte());
    texts_.push_back(std::make_unique<std::u8string>(std::move(text)));
    return texts_.back()->c_str();
  }

 private:
  const std::uint8_t *data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::vector<std::unique_ptr<std::u8string>> texts_;
};

[[noreturn]] void Fail(const std::string &what, std::size_t at) {
  std::fprintf(stderr, "PROPERTY FAILED (dialog template): %s, at byte %zu\n", what.c_str(), at);
  std::abort();
}

// The template as the dialog manager reads it: bytes, little-endian.
class TemplateReader {
 public:
  explicit TemplateReader(const std::vector<std::uint16_t> &units) {
    for (const std::uint16_t u : units) {
      bytes_.push_back(static_cast<std::uint8_t>(u & 0xFF));
      bytes_.push_back(static_cast<std::uint8_t>(u >> 8));
    }
  }
  std::size_t at() const { return at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  std::uint16_t Word() {
    if (at_ + 2 > bytes_.size()) Fail("the template ends inside a field", at_);
    const auto value = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }
  std::uint32_t Dword() {
    const std::uint32_t low = Word();
    return low | (std::uint32_t{Word()} << 16);
  }
  std::uint8_t Byte() {
    if (at_ + 1 > bytes_.size()) Fail("the template ends inside a field", at_);
    return bytes_[at_++];
  }
  int Short() { return static_cast<std::int16_t>(Word()); }
  std::u16string String() {
    std::u16string text;
    for (std::uint16_t u; (u = Word()) != 0;) text += static_cast<char16_t>(u);
    return text;
  }
  // sz_Or_Ord: 0x0000 none, 0xFFFF and an ordinal, else a string.
  struct NameOrOrdinal {
    bool isOrdinal = false;
    std::uint16_t ordinal = 0;
    std::u16string name;
  };
  NameOrOrdinal NameOrOrdinalField() {
    NameOrOrdinal field;
    const std::size_t start = at_;
    const std::uint16_t first = Word();
    if (first == 0xFFFF) {
      field.isOrdinal = true;
      field.ordinal = Word();
    } else if (first != 0) {
      at_ = start;
      field.name = String();
    }
    return field;
  }
  void AlignDword() {
    if (at_ % 4 != 0) Word();
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::u16string Expected(const char8_t *text) {
  std::u16string out;
  if (!text) return out;
  for (const wchar_t c : MultiByteToWideLossy(65001, reinterpret_cast<const char *>(text))) {
    if (c < 0 || c > 0xFFFF) Fail("the converter gave a unit over 16 bits", 0);
    out += static_cast<char16_t>(c);
  }
  return out;
}

// A string field: its text whole, not cut at a NUL of its own.
void ExpectString(const std::u16string &got, const char8_t *text, const char *what, std::size_t at) {
  if (got != Expected(text)) Fail(std::string(what) + " is not its text", at);
}

void Check(const DialogTemplate &t, const std::vector<std::uint16_t> &units) {
  TemplateReader in(units);
  std::uint32_t style, exStyle;
  if (t.extended) {
    if (in.Word() != 1 || in.Word() != 0xFFFF) Fail("no DLGTEMPLATEEX version and signature", 0);
    if (in.Dword() != t.helpId) Fail("help id", in.at());
    exStyle = in.Dword();
    style = in.Dword();
  } else {
    style = in.Dword();
    exStyle = in.Dword();
  }
  if (style != t.style || exStyle != t.exStyle) Fail("dialog style or extended style", in.at());
  const std::size_t count = in.Word();
  if (count != t.items.size()) Fail("item count", in.at());
  if (in.Short() != t.x || in.Short() != t.y || in.Short() != t.cx || in.Short() != t.cy) {
    Fail("dialog coordinates", in.at());
  }
  const auto menu = in.NameOrOrdinalField();
  if (menu.isOrdinal || !menu.name.empty()) Fail("a menu", in.at());
  const auto windowClass = in.NameOrOrdinalField();
  if (windowClass.isOrdinal || !windowClass.name.empty()) Fail("a window class", in.at());
  ExpectString(in.String(), t.caption, "caption", in.at());
  // DS_SHELLFONT includes DS_SETFONT's bit.
  if (style & DS_SETFONT) {
    if (in.Word() != static_cast<std::uint16_t>(t.pointSize)) Fail("point size", in.at());
    if (t.extended) {
      if (in.Word() != t.weight) Fail("weight", in.at());
      if (in.Byte() != (t.italic ? 1 : 0)) Fail("italic", in.at());
      if (in.Byte() != t.charset) Fail("charset", in.at());
    }
    ExpectString(in.String(), t.fontFace, "font face", in.at());
  }
  for (const DialogItemTemplate &item : t.items) {
    in.AlignDword();
    const std::size_t start = in.at();
    if (start % 4 != 0) Fail("an item not on a DWORD boundary", start);
    std::uint32_t itemStyle, itemExStyle;
    if (t.extended) {
      if (in.Dword() != 0) Fail("item help id", start);
      itemExStyle = in.Dword();
      itemStyle = in.Dword();
    } else {
      itemStyle = in.Dword();
      itemExStyle = in.Dword();
    }
    if (itemStyle != item.style || itemExStyle != 0) Fail("item style", start);
    if (in.Short() != item.x || in.Short() != item.y || in.Short() != item.cx || in.Short() != item.cy) {
      Fail("item coordinates", start);
    }
    const std::uint32_t id = t.extended ? in.Dword() : in.Word();
    if (id != (t.extended ? static_cast<std::uint32_t>(item.id) : static_cast<std::uint16_t>(item.id))) {
      Fail("item id", start);
    }
    const auto itemClass = in.NameOrOrdinalField();
    static constexpr std::uint16_t kAtoms[] = {0x0080, 0x0081, 0x0082, 0x0083};
    if (item.controlClass == ControlClass::kProgress) {
      if (itemClass.isOrdinal || itemClass.name != u"msctls_progress32") Fail("progress bar class", start);
    } else if (!itemClass.isOrdinal || itemClass.ordinal != kAtoms[static_cast<int>(item.controlClass)]) {
      Fail("item class atom", start);
    }
    const auto title = in.NameOrOrdinalField();
    if (item.controlClass == ControlClass::kStatic && (item.style & SS_TYPEMASK) == SS_ICON && item.iconId != 0) {
      if (!title.isOrdinal || title.ordinal != item.iconId) Fail("icon ordinal", start);
    } else {
      if (title.isOrdinal) Fail("a text read as an ordinal", start);
      // A title field that begins with 0xFFFF is an ordinal; a text that
      // begins with the noncharacter U+FFFF shows U+FFFD there instead.
      std::u16string expected = Expected(item.text);
      if (!expected.empty() && expected.front() == 0xFFFF) expected.front() = 0xFFFD;
      if (title.name != expected) Fail("item text is not its text", start);
    }
    if (in.Word() != 0) Fail("creation data", in.at());
  }
  if (!in.AtEnd()) Fail("bytes after the last item", in.at());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  InputReader in(data, size);
  DialogTemplate t{};
  t.id = 100;
  const std::uint8_t flags = in.Byte();
  t.extended = flags & 1;
  t.italic = flags & 2;
  t.helpId = in.Bytes(4);
  t.style = in.Bytes(4);
  t.exStyle = in.Bytes(4);
  t.x = in.Short();
  t.y = in.Short();
  t.cx = in.Short();
  t.cy = in.Short();
  t.pointSize = static_cast<int>(in.Bytes(2));
  t.weight = static_cast<int>(in.Bytes(2));
  t.charset = in.Byte();
  t.caption = in.Text();
  t.fontFace = in.Text();
  const int count = in.Byte();
  for (int k = 0; k < count; ++k) {
    DialogItemTemplate item{};
    item.controlClass = static_cast<ControlClass>(in.Byte() % 5);
    item.style = in.Bytes(4);
    item.x = in.Short();
    item.y = in.Short();
    item.cx = in.Short();
    item.cy = in.Short();
    item.id = t.extended ? static_cast<std::int32_t>(in.Bytes(4)) : in.Short();
    item.iconId = in.Bytes(2);
    item.text = in.Text();
    t.items.push_back(item);
  }
  Check(t, BuildDialogTemplate(t));
  return 0;
}
