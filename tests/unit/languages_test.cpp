// The program's languages: every table holds every text, with the same
// named places; the Japanese one holds the program's first texts; a
// language's own layout moves controls and nothing else, and keeps them
// arranged as the Japanese window does; each language's dialogs have its
// font; and the user's interface languages pick the language the program
// speaks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/code_page.h"
#include "framework/texts.h"
#include "framework/win_app.h"
#include "res/language.h"
#include "res/program_resources.h"
#include "res/resource.h"
#include "rules/ui_language.h"

namespace {

const Language& Japanese() { return *FindLanguage("ja"); }

std::string Printable(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// The named places of a text: {"ext", "name"} for "{name}{ext}".
std::multiset<std::string> Places(std::u8string_view text) {
  std::multiset<std::string> places;
  for (std::size_t open = text.find(u8'{'); open != std::u8string_view::npos; open = text.find(u8'{', open + 1)) {
    const std::size_t close = text.find(u8'}', open);
    if (close != std::u8string_view::npos) places.insert(Printable(text.substr(open + 1, close - open - 1)));
  }
  return places;
}

TEST(LanguageTables, EveryLanguageHasEveryTextWithTheSamePlacesAndNoneEmpty) {
  ASSERT_GE(AllLanguages().size(), 2u);
  for (const Language* language : AllLanguages()) {
    SCOPED_TRACE(std::string(language->code));
    std::set<UINT> ids;
    for (const LanguageText& entry : language->texts) {
      EXPECT_TRUE(ids.insert(entry.id).second) << "text " << entry.id << " twice";
      ASSERT_NE(entry.text, nullptr) << entry.id;
      EXPECT_NE(entry.text[0], u8'\0') << "text " << entry.id << " is empty";
      const char8_t* first = Japanese().Text(entry.id);
      ASSERT_NE(first, nullptr) << "text " << entry.id << " is not in the Japanese table";
      EXPECT_EQ(Places(entry.text), Places(first)) << entry.id << ": " << Printable(entry.text);
    }
    EXPECT_EQ(ids.size(), Japanese().texts.size()) << "a text of the Japanese table is missing";
  }
}

TEST(LanguageTables, JapaneseHoldsTheProgramsFirstTexts) {
  const struct {
    UINT id;
    const char8_t* text;
  } rows[] = {
      {IDS_ABOUTBOX, u8"Tolvane のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
      {AFX_IDP_FAILED_TO_LAUNCH_HELP, u8"ﾍﾙﾌﾟの起動に失敗しました。"},
      {IDS_SELECT_EXTENSION_OR_FILE, u8"拡張子またはファイルを選択してください。"},
      {IDS_CHOOSE_FOLDER, u8"フォルダの選択"},
      {IDS_OVERWRITE_CAPTION, u8"上書き"},
      {IDS_FILES_REFUSED, u8"次のファイルは追加できませんでした。"},
      {IDS_PROGRESS_CAPTION, u8"コピー中"},
      {IDS_CANCELLING, u8"キャンセルしています..."},
      {AFX_IDS_BOX_YES, u8"はい(&Y)"},
      {AFX_IDS_BOX_NO, u8"いいえ(&N)"},
      {AFX_IDS_OPEN_TITLE, u8"開く"},
  };
  for (const auto& row : rows) EXPECT_EQ(Printable(Japanese().Text(row.id)), Printable(row.text)) << row.id;

  // The messages, with their names in place.
  const auto filled = [](UINT id, std::initializer_list<TextPlace> places) {
    return FillInPlaces(Japanese().Text(id), places);
  };
  EXPECT_EQ(filled(IDS_COMPLETION, {{u8"name", "report"}}), CString(u8"ファイルreportの変換が完了しました。"));
  EXPECT_EQ(filled(IDS_OVERWRITE_QUESTION, {{u8"name", "a"}, {u8"ext", ".doc"}}),
            CString(u8"すでにファイルa.docがディレクトリ内に存在します。\n 上書きしますか？"));
  EXPECT_EQ(filled(IDS_FILES_REFUSED_MORE, {{u8"count", "3"}}), CString(u8"ほか 3 件"));
}

// The main window in Japanese: its caption, font, size, and each control's
// text and place as they have always been.
TEST(LanguageTables, JapaneseMainWindowIsTheFirstOne) {
  const ProgramResources resources(Japanese());
  const DialogTemplate* main = resources.DialogTemplateById(IDD_MAIN);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Printable(main->caption), "Tolvane");
  EXPECT_EQ(Printable(main->fontFace), Printable(u8"ＭＳ Ｐゴシック"));
  EXPECT_EQ(main->pointSize, 9);
  EXPECT_EQ(main->cx, 279);
  EXPECT_EQ(main->cy, 155);
  const struct {
    const char8_t* text;
    int x, y, cx, cy;
  } items[] = {
      {u8"", 7, 22, 174, 125},           {u8"", 186, 22, 33, 97},          {u8"ファイル選択", 226, 22, 46, 17},
      {u8"変換して保存", 226, 97, 46, 17}, {u8"変換ファイル", 71, 7, 48, 10}, {u8"拡張子", 189, 7, 23, 11},
      {u8"取り消し", 226, 47, 46, 17},     {u8"終了", 226, 122, 46, 17},     {u8"全て取り消し", 226, 72, 46, 17},
      {u8"", 186, 135, 33, 13},          {u8"指定", 195, 123, 15, 11},
  };
  ASSERT_EQ(main->items.size(), std::size(items));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(i);
    const DialogItemTemplate& item = main->items[i];
    EXPECT_EQ(Printable(item.text), Printable(items[i].text));
    EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
              (std::vector<int>{items[i].x, items[i].y, items[i].cx, items[i].cy}));
  }
  const DialogTemplate* about = resources.DialogTemplateById(IDD_ABOUTBOX);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(Printable(about->caption), Printable(u8"Tolvane ﾊﾞｰｼﾞｮﾝ情報"));
  EXPECT_EQ(Printable(about->items[1].text).rfind("Tolvane Ver ", 0), 0u) << Printable(about->items[1].text);
}

// A language's layout may move and size controls and give the dialogs
// another font; the controls, their ids, classes, styles and order stay.
TEST(LanguageTables, EveryLanguageKeepsEveryDialogsControls) {
  const ProgramResources first(Japanese());
  for (const Language* language : AllLanguages()) {
    SCOPED_TRACE(std::string(language->code));
    for (const DialogLayout& layout : language->layouts) {
      const DialogTemplate* dialog = first.DialogTemplateById(layout.dialogId);
      ASSERT_NE(dialog, nullptr) << "a layout for dialog " << layout.dialogId << ", which the program does not have";
      EXPECT_EQ(layout.controls.size(), dialog->items.size()) << "dialog " << layout.dialogId;
    }
    const ProgramResources resources(*language);
    for (const UINT id : {IDD_ABOUTBOX, IDD_MAIN, IDD_COPY_PROGRESS}) {
      const DialogTemplate* mine = resources.DialogTemplateById(id);
      const DialogTemplate* theirs = first.DialogTemplateById(id);
      ASSERT_NE(mine, nullptr);
      ASSERT_EQ(mine->items.size(), theirs->items.size());
      EXPECT_EQ(mine->style, theirs->style);
      EXPECT_EQ(mine->exStyle, theirs->exStyle);
      EXPECT_NE(mine->caption[0], u8'\0');
      for (std::size_t i = 0; i < mine->items.size(); ++i) {
        EXPECT_EQ(mine->items[i].id, theirs->items[i].id);
        EXPECT_EQ(mine->items[i].controlClass, theirs->items[i].controlClass);
        EXPECT_EQ(mine->items[i].style, theirs->items[i].style);
        EXPECT_EQ(mine->items[i].text[0] == u8'\0', theirs->items[i].text[0] == u8'\0') << "dialog " << id << " item " << i;
      }
    }
  }
}

// Where two controls stand to each other: whether one lies wholly above
// the other, wholly to its left, or neither.
std::string Arrangement(const DialogItemTemplate& a, const DialogItemTemplate& b) {
  std::string where;
  if (a.y + a.cy <= b.y) where += "above ";
  if (b.y + b.cy <= a.y) where += "below ";
  if (a.x + a.cx <= b.x) where += "left of ";
  if (b.x + b.cx <= a.x) where += "right of ";
  return where.empty() ? "beside" : where;
}

std::string Named(const DialogItemTemplate& item, std::size_t index) {
  return "#" + std::to_string(index) + " " + Printable(item.text);
}

// A layout gives the controls room, never other places among each other:
// every two controls of each dialog stand to each other as in the Japanese
// window (the buttons in the same column order, each label over its
// control), so the window reads as the manual and the Japanese one show it.
TEST(LanguageTables, EveryLayoutKeepsTheJapaneseWindowsArrangement) {
  const ProgramResources first(Japanese());
  for (const Language* language : AllLanguages()) {
    const ProgramResources resources(*language);
    for (const UINT id : {IDD_ABOUTBOX, IDD_MAIN, IDD_COPY_PROGRESS}) {
      const DialogTemplate& mine = *resources.DialogTemplateById(id);
      const DialogTemplate& theirs = *first.DialogTemplateById(id);
      ASSERT_EQ(mine.items.size(), theirs.items.size());
      for (std::size_t i = 0; i < mine.items.size(); ++i) {
        for (std::size_t j = i + 1; j < mine.items.size(); ++j) {
          EXPECT_EQ(Arrangement(mine.items[i], mine.items[j]), Arrangement(theirs.items[i], theirs.items[j]))
              << language->code << ", dialog " << id << ": " << Named(mine.items[i], i) << " and "
              << Named(mine.items[j], j);
        }
      }
    }
  }
}

// The dialogs' font in each language, as the built templates carry it.
// English takes the face English Windows gives its own dialogs: in the
// Japanese face "\" is drawn as "¥", which a path in an English window
// must not show.
TEST(LanguageTables, EachLanguagesDialogsAreInItsOwnFont) {
  const struct {
    const char* code;
    const char8_t* face;
    int pointSize;
  } rows[] = {
      {"ja", u8"ＭＳ Ｐゴシック", 9},
      {"en", u8"MS Shell Dlg", 8},
  };
  for (const auto& row : rows) {
    const Language* language = FindLanguage(row.code);
    ASSERT_NE(language, nullptr) << row.code;
    const ProgramResources resources(*language);
    for (const UINT id : {IDD_ABOUTBOX, IDD_MAIN, IDD_COPY_PROGRESS}) {
      const DialogTemplate& t = *resources.DialogTemplateById(id);
      EXPECT_EQ(Printable(t.fontFace), Printable(row.face)) << row.code << ", dialog " << id;
      EXPECT_EQ(t.pointSize, row.pointSize) << row.code << ", dialog " << id;
      EXPECT_EQ(t.weight, 0) << row.code << ", dialog " << id;
      EXPECT_FALSE(t.italic) << row.code << ", dialog " << id;
      EXPECT_EQ(t.charset, 1) << row.code << ", dialog " << id << " (DEFAULT_CHARSET)";
    }
  }
}

TEST(LanguageTables, EachLanguageHasItsManual) {
  EXPECT_EQ(Japanese().manualInfix, "");
  for (const Language* language : AllLanguages()) {
    if (language != &Japanese()) {
      EXPECT_EQ(language->manualInfix, "." + std::string(language->code));
    }
  }
}

// The rule, with the two languages the program started with: a table
// added later changes none of these rows.
TEST(LanguageChoice, TheFirstOfTheUsersLanguagesThatTheProgramHas) {
  const std::vector<std::string_view> offered{"ja", "en"};
  const struct {
    std::vector<std::string> user;
    const char* chosen;
  } rows[] = {
      {{"ja-JP"}, "ja"},
      {{"ja"}, "ja"},
      {{"en-US"}, "en"},
      {{"fr-FR", "ja"}, "ja"},
      {{"fr-FR", "en-GB", "ja-JP"}, "en"},
      {{"C"}, "en"},
      {{"POSIX"}, "en"},
      {{"C", "ja"}, "en"},
      {{}, "en"},
      {{"zh-Hant"}, "en"},
      {{"ja_JP.UTF-8"}, "ja"},
      {{"JA-jp"}, "ja"},
      {{"jav"}, "en"},
  };
  for (const auto& row : rows) {
    std::string list;
    for (const std::string& tag : row.user) list += tag + " ";
    EXPECT_EQ(ui_language::Choose(row.user, offered, "en"), row.chosen) << "[" << list << "]";
  }
}

// The program's own tables under that rule: each language is chosen by its
// own tag, Japanese by a Japanese system, English where nothing is asked.
TEST(LanguageChoice, EachTableIsChosenByItsOwnLanguage) {
  for (const Language* language : AllLanguages()) {
    const std::string code(language->code);
    EXPECT_EQ(&LanguageForUser({code + "-XX"}), language) << code;
    EXPECT_EQ(&LanguageForUser({"qaa", code}), language) << code;
  }
  EXPECT_EQ(LanguageForUser({"ja_JP.UTF-8"}).code, "ja");
  EXPECT_EQ(LanguageForUser({"C"}).code, "en");
  EXPECT_EQ(LanguageForUser({}).code, "en");
}

TEST(TextPlaces, FilledInByNameWhereverTheTextPutsThem) {
  EXPECT_EQ(FillInPlaces(u8"{b} then {a}", {{u8"a", "1"}, {u8"b", "2"}}), CString("2 then 1"));
  EXPECT_EQ(FillInPlaces(u8"{a}{a}", {{u8"a", "x"}}), CString("xx"));
  // A place without a value, and a lone brace, stay as written.
  EXPECT_EQ(FillInPlaces(u8"{a} {b} {", {{u8"a", "x"}}), CString("x {b} {"));
  // A value is put in as it is, never read for places of its own.
  EXPECT_EQ(FillInPlaces(u8"{a}{b}", {{u8"a", "{b}"}, {u8"b", "y"}}), CString("{b}y"));
}

// In code page 932 the second byte of a character may be the byte of "{"
// or "}": the places are found in the text before it is converted.
TEST(TextPlaces, ADoubleByteCodePageKeepsItsCharacters) {
  SetActiveCodePage(CodePage::ShiftJis());
  // "ボ" is 0x83 0x7B in code page 932: after it, "name}" is no place.
  const CString filled = FillInPlaces(u8"ボname} {name}", {{u8"name", "a"}});
  SetActiveCodePage(CodePage::Utf8());
  EXPECT_EQ(filled.bytes(), "\x83\x7B" "name} a");
}

}  // namespace
