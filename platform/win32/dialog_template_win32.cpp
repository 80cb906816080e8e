#include "platform/win32/dialog_template_win32.h"

#include <string>

#include "platform/win32/api/text_api.h"

namespace {

class TemplateWriter {
 public:
  void Word(std::uint16_t value) { units_.push_back(value); }
  void Dword(std::uint32_t value) {
    Word(static_cast<std::uint16_t>(value & 0xFFFF));
    Word(static_cast<std::uint16_t>(value >> 16));
  }
  void Short(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
  // A UTF-16 string with its terminating NUL; the template's texts are UTF-8.
  void Text(const char8_t *utf8) { Units(Converted(utf8)); }
  // A control's text, where a first unit 0xFFFF would make the dialog
  // manager read the next one as a resource number (an icon, say) instead
  // of the text: that noncharacter is shown as U+FFFD, as other text the
  // conversion cannot show is.
  void ControlText(const char8_t *utf8) {
    std::wstring text = Converted(utf8);
    if (!text.empty() && text.front() == 0xFFFF) text.front() = 0xFFFD;
    Units(text);
  }
  void Ordinal(std::uint16_t value) {
    Word(0xFFFF);
    Word(value);
  }
  // Every item starts on a 4-byte boundary.
  void AlignDword() {
    if (units_.size() % 2 != 0) Word(0);
  }
  std::vector<std::uint16_t> Take() { return std::move(units_); }

 private:
  static std::wstring Converted(const char8_t *utf8) {
    return MultiByteToWideLossy(65001, reinterpret_cast<const char *>(utf8 ? utf8 : u8""));
  }
  void Units(const std::wstring &text) {
    for (wchar_t c : text) Word(static_cast<std::uint16_t>(c));
    Word(0);
  }

  std::vector<std::uint16_t> units_;
};

void ItemTitle(TemplateWriter &out, const DialogItemTemplate &item) {
  if (item.controlClass == ControlClass::kStatic && (item.style & SS_TYPEMASK) == SS_ICON && item.iconId != 0) {
    out.Ordinal(static_cast<std::uint16_t>(item.iconId));
  } else {
    out.ControlText(item.text);
  }
}

}  // namespace

std::uint16_t ControlClassAtom(ControlClass controlClass) {
  switch (controlClass) {
    case ControlClass::kButton:
      return 0x0080;
    case ControlClass::kEdit:
      return 0x0081;
    case ControlClass::kStatic:
      return 0x0082;
    case ControlClass::kListBox:
      return 0x0083;
    case ControlClass::kProgress:
      return 0;
  }
  return 0x0082;
}

std::vector<std::uint16_t> BuildDialogTemplate(const DialogTemplate &t) {
  TemplateWriter out;
  const auto count = static_cast<std::uint16_t>(t.items.size());
  if (t.extended) {
    out.Word(1);       // version
    out.Word(0xFFFF);  // signature
    out.Dword(t.helpId);
    out.Dword(t.exStyle);
    out.Dword(t.style);
  } else {
    out.Dword(t.style);
    out.Dword(t.exStyle);
  }
  out.Word(count);
  out.Short(t.x);
  out.Short(t.y);
  out.Short(t.cx);
  out.Short(t.cy);
  out.Word(0);  // no menu
  out.Word(0);  // the dialog manager's own window class
  out.Text(t.caption);
  if (t.style & DS_SETFONT) {
    out.Word(static_cast<std::uint16_t>(t.pointSize));
    if (t.extended) {
      out.Word(static_cast<std::uint16_t>(t.weight));
      out.Word(static_cast<std::uint16_t>((t.italic ? 1 : 0) | (t.charset << 8)));
    }
    out.Text(t.fontFace);
  }
  for (const DialogItemTemplate &item : t.items) {
    out.AlignDword();
    if (t.extended) {
      out.Dword(0);  // help id
      out.Dword(0);  // extended style
      out.Dword(item.style);
    } else {
      out.Dword(item.style);
      out.Dword(0);
    }
    out.Short(item.x);
    out.Short(item.y);
    out.Short(item.cx);
    out.Short(item.cy);
    if (t.extended) {
      out.Dword(static_cast<std::uint32_t>(item.id));
    } else {
      out.Word(static_cast<std::uint16_t>(item.id));
    }
    if (const std::uint16_t atom = ControlClassAtom(item.controlClass)) {
      out.Ordinal(atom);
    } else {
      // The common controls' classes have names, no atoms.
      out.Text(u8"msctls_progress32");
    }
    ItemTitle(out, item);
    out.Word(0);  // no creation data
  }
  return out.Take();
}
