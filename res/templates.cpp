// Dialog templates 100 (about box), 102 (main dialog) and 103 (copy progress),
// in the language in use, and its string table.
#include <span>
#include <string>

#include "framework/texts.h"
#include "res/dialog_fonts.h"
#include "res/program_resources.h"
#include "res/resource.h"
#include "res/version_record.h"

namespace {

constexpr DWORD kListBoxStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT |
                                LBS_NOINTEGRALHEIGHT;  // 0x50A10103
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;  // 0x50010000
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;          // 0x50020000
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;  // 0x50810080

// A dialog as the templates give it, with each text named by its id in the
// language tables, and laid out for the first language.
struct ItemSkeleton {
  int id;
  ControlClass controlClass;
  UINT textId;  // 0: the fixed text, or none
  int x, y, cx, cy;
  DWORD style;
  UINT iconId = 0;
  const char8_t* fixedText = u8"";
  UINT name = 0;  // a static with neither text id nor icon: its name for a layout
};

struct DialogSkeleton {
  UINT id;
  bool extended;
  UINT captionId;
  int cx, cy;
  DWORD style;
  DWORD exStyle;
  std::span<const ItemSkeleton> items;
};

constexpr ItemSkeleton kMainDialogItems[] = {
    {IDC_FILE_LIST, ControlClass::kListBox, 0, 7, 22, 174, 125, kListBoxStyle},
    {IDC_EXT_LIST, ControlClass::kListBox, 0, 186, 22, 33, 97, kListBoxStyle},
    {IDC_SELECT_FILE, ControlClass::kButton, IDS_MAIN_SELECT_FILE, 226, 22, 46, 17, kButtonStyle},
    {IDC_CONVERT, ControlClass::kButton, IDS_MAIN_CONVERT, 226, 97, 46, 17, kButtonStyle},
    {-1, ControlClass::kStatic, IDS_MAIN_FILES_LABEL, 71, 7, 48, 10, kLabelStyle},
    {-1, ControlClass::kStatic, IDS_MAIN_EXTENSION_LABEL, 189, 7, 23, 11, kLabelStyle},
    {IDC_REMOVE, ControlClass::kButton, IDS_MAIN_REMOVE, 226, 47, 46, 17, kButtonStyle},
    {IDC_EXIT, ControlClass::kButton, IDS_MAIN_EXIT, 226, 122, 46, 17, kButtonStyle},
    {IDC_REMOVE_ALL, ControlClass::kButton, IDS_MAIN_REMOVE_ALL, 226, 72, 46, 17, kButtonStyle},
    {IDC_EXT_EDIT, ControlClass::kEdit, 0, 186, 135, 33, 13, kEditStyle},
    {-1, ControlClass::kStatic, IDS_MAIN_CUSTOM_LABEL, 195, 123, 15, 11, kLabelStyle},
};

constexpr DialogSkeleton kMainDialog{
    IDD_MAIN,
    /*extended=*/true,
    IDS_MAIN_CAPTION,
    279, 155,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,  // 0x90CA00C0
    WS_EX_APPWINDOW,
    kMainDialogItems,
};

constexpr ItemSkeleton kAboutBoxItems[] = {
    {-1, ControlClass::kStatic, 0, 11, 17, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON, IDI_MAIN},
    // "Tolvane Ver " and the version of the version record's strings.
    {-1, ControlClass::kStatic, IDS_ABOUT_VERSION, 40, 10, 119, 8, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX},
    {-1, ControlClass::kStatic, 0, 40, 25, 119, 8, kLabelStyle, 0, kLegalCopyright, IDN_ABOUT_COPYRIGHT},
    {IDOK, ControlClass::kButton, IDS_ABOUT_OK, 127, 34, 50, 14, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

constexpr DialogSkeleton kAboutBox{
    IDD_ABOUTBOX,
    /*extended=*/false,
    IDS_ABOUT_CAPTION,
    186, 55,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,  // 0x80C800C0
    0,
    kAboutBoxItems,
};

// Shown while one long copy runs; its texts are filled in by the program.
constexpr ItemSkeleton kCopyProgressItems[] = {
    {IDC_COPY_FILE, ControlClass::kStatic, 0, 7, 7, 206, 9, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
    {IDC_COPY_BYTES, ControlClass::kStatic, 0, 7, 19, 206, 9, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
    {IDC_COPY_BAR, ControlClass::kProgress, 0, 7, 31, 206, 10, WS_CHILD | WS_VISIBLE | WS_BORDER},
    {IDC_COPY_TIME, ControlClass::kStatic, 0, 7, 46, 150, 9, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
    {IDCANCEL, ControlClass::kButton, IDS_PROGRESS_CANCEL, 163, 58, 50, 14,
     WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

constexpr DialogSkeleton kCopyProgress{
    IDD_COPY_PROGRESS,
    /*extended=*/false,
    IDS_PROGRESS_CAPTION,
    220, 78,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    kCopyProgressItems,
};

constexpr const DialogSkeleton* kDialogs[] = {&kAboutBox, &kMainDialog, &kCopyProgress};

const char8_t* TextOf(const Language& language, UINT id) {
  const char8_t* text = language.Text(id);
  return text ? text : u8"";
}

ControlKey KeyOf(const ItemSkeleton& item) {
  if (item.id != -1) return Control(item.id);
  if (item.textId != 0) return Label(item.textId);
  if (item.iconId != 0) return Icon(item.iconId);
  return Label(item.name);
}

// The place a language's layout gives an item, or the template's own.
ControlPlace PlaceOf(const ItemSkeleton& item, const DialogLayout* layout) {
  const ControlKey key = KeyOf(item);
  if (layout != nullptr) {
    for (const ControlPlace& place : layout->controls) {
      if (place.control == key) return place;
    }
  }
  return {key, item.x, item.y, item.cx, item.cy};
}

// The dialogs are in the font of the language's script; a script without
// one of its own keeps the first language's.
const ScriptFont& FontOf(const Language& language) {
  const ScriptFont* font = ScriptFontOf(language.script);
  return font ? *font : *ScriptFontOf(AllLanguages().front()->script);
}

}  // namespace

ProgramResources::ProgramResources(const Language& language)
    : language_(language), manualInfix_(language.ManualInfix()) {
  // The version goes into its place once, here; the template keeps a
  // pointer to the text.
  aboutText_ = FillInPlacesUtf8(TextOf(language, IDS_ABOUT_VERSION), {{u8"version", kProductVersionText}});

  const ScriptFont& font = FontOf(language);
  for (const DialogSkeleton* skeleton : kDialogs) {
    const DialogLayout* layout = language.Layout(skeleton->id);
    DialogTemplate& dialog = templates_.emplace_back(DialogTemplate{
        skeleton->id, skeleton->extended, /*helpId=*/0, TextOf(language, skeleton->captionId), 0, 0,
        layout ? layout->cx : skeleton->cx, layout ? layout->cy : skeleton->cy, skeleton->style, skeleton->exStyle,
        font.face, font.pointSize, 0, false, 1, {}});
    for (const ItemSkeleton& item : skeleton->items) {
      const char8_t* text = item.textId == IDS_ABOUT_VERSION ? aboutText_.c_str()
                            : item.textId != 0              ? TextOf(language, item.textId)
                                                            : item.fixedText;
      const ControlPlace where = PlaceOf(item, layout);
      dialog.items.push_back(
          {item.id, item.controlClass, text, where.x, where.y, where.cx, where.cy, item.style, item.iconId});
    }
  }
}

std::vector<ControlKey> ControlKeysOf(UINT dialogId) {
  std::vector<ControlKey> keys;
  for (const DialogSkeleton* skeleton : kDialogs) {
    if (skeleton->id != dialogId) continue;
    for (const ItemSkeleton& item : skeleton->items) keys.push_back(KeyOf(item));
  }
  return keys;
}

const DialogTemplate* ProgramResources::DialogTemplateById(UINT id) const {
  for (const DialogTemplate& dialog : templates_) {
    if (dialog.id == id) return &dialog;
  }
  return nullptr;
}

const char8_t* ProgramResources::StringById(UINT id) const { return language_.Text(id); }

const char8_t* ProgramResources::CountedStringById(UINT id, std::uint64_t count) const {
  return language_.Text(id, count);
}

const char* ProgramResources::HelpFileInfix() const { return manualInfix_.c_str(); }
