// The program's languages: every table holds every text, with the same
// named places and a form for each plural category of its language; the
// Japanese one holds the program's first texts; a language's own layout
// moves controls and nothing else, and keeps them arranged as the Japanese
// window does; each language's dialogs have its script's font; and the
// user's interface languages pick the language the program speaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/code_page.h"
#include "framework/texts.h"
#include "framework/win_app.h"
#include "res/dialog_fonts.h"
#include "res/language.h"
#include "res/program_resources.h"
#include "res/resource.h"
#include "tests/support/scoped_language.h"
#include "rules/plural_rules.h"
#include "rules/ui_language.h"

namespace {

const Language& Japanese() { return *FindLanguage("ja"); }

std::string Printable(std::u8string_view text) { return std::string(text.begin(), text.end()); }

std::string Named(const DialogItemTemplate& item, std::size_t index) {
  return "#" + std::to_string(index) + " " + Printable(item.text);
}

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
  EXPECT_EQ(AllLanguages().front(), &Japanese()) << "the first language comes first";
  for (const Language* language : AllLanguages()) {
    SCOPED_TRACE(std::string(language->tag));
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

// A text with a "{count}" place has a form for every plural category its
// language's rule gives, each with the text's places; no other text, and
// no category the rule never gives, has one.
TEST(LanguageTables, EveryCountedTextHasAFormForEachCategoryOfItsLanguage) {
  const PluralCategory named[] = {PluralCategory::kZero, PluralCategory::kOne, PluralCategory::kTwo,
                                  PluralCategory::kFew, PluralCategory::kMany};
  for (const Language* language : AllLanguages()) {
    SCOPED_TRACE(std::string(language->tag));
    const auto& categories = language->plural.categories;
    EXPECT_NE(std::find(categories.begin(), categories.end(), PluralCategory::kOther), categories.end());
    for (const LanguageText& entry : language->texts) {
      const bool counted = Places(entry.text).count("count") > 0;
      for (const PluralCategory category : named) {
        const char8_t* form = entry.forms.Of(category);
        const bool wanted = counted && std::find(categories.begin(), categories.end(), category) != categories.end();
        if (!wanted) {
          EXPECT_EQ(form, nullptr) << "text " << entry.id << " has a form for " << PluralCategoryName(category);
          continue;
        }
        ASSERT_NE(form, nullptr) << "text " << entry.id << " lacks its form for " << PluralCategoryName(category);
        EXPECT_EQ(Places(form), Places(entry.text)) << entry.id << ": " << Printable(form);
      }
    }
  }
}

// The rules at the counts where their forms change, as the Unicode CLDR
// gives them for whole numbers.
TEST(PluralRules, EachCountTakesItsLanguagesCategory) {
  using enum PluralCategory;
  const struct {
    const char* name;
    const PluralRule& rule;
    std::vector<std::pair<std::uint64_t, PluralCategory>> counts;
  } rules[] = {
      {"other only", plural::kOtherOnly, {{0, kOther}, {1, kOther}, {1000000, kOther}}},
      {"one for one", plural::kOneForOne, {{0, kOther}, {1, kOne}, {2, kOther}, {11, kOther}, {101, kOther}}},
      {"one below two, many for millions",
       plural::kOneBelowTwoManyForMillions,
       {{0, kOne},
        {1, kOne},
        {2, kOther},
        {999999, kOther},
        {1000000, kMany},
        {1000001, kOther},
        {1100000, kOther},
        {3000000, kMany}}},
  };
  for (const auto& rule : rules) {
    for (const auto& [count, category] : rule.counts) {
      EXPECT_EQ(PluralCategoryName(rule.rule.categoryOf(count)), PluralCategoryName(category))
          << rule.name << ", " << count;
    }
  }
}

// A counted text is shown in the form of its count, with the count in its
// place; a language with one form shows it for every count.
TEST(TextPlaces, ACountChoosesItsForm) {
  static constexpr LanguageText kTexts[] = {
      {1, u8"{count} files of {name}", {.one = u8"{count} file of {name}", .many = u8"{count} of files of {name}"}},
      {2, u8"{count}"},
  };
  const Language counted{"qaa", "Latn", plural::kOneBelowTwoManyForMillions, kTexts, {}};
  const struct {
    std::uint64_t count;
    const char8_t* shown;
  } rows[] = {
      {0, u8"0 file of a"}, {1, u8"1 file of a"}, {2, u8"2 files of a"}, {2000000, u8"2000000 of files of a"},
  };
  const ScopedLanguage scoped(counted);
  for (const auto& row : rows) {
    EXPECT_EQ(LoadCountedText(1, row.count, {{u8"name", "a"}}), CString(row.shown)) << row.count;
  }
  EXPECT_EQ(LoadCountedText(2, 7), CString("7"));
  EXPECT_EQ(LoadCountedText(3, 7), CString()) << "no such text";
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
    SCOPED_TRACE(std::string(language->tag));
    // Each row of a layout names one control of its dialog, and each
    // control has one row: a row for a control the dialog lacks, or two for
    // one control, would leave a control where the first language put it.
    for (const DialogLayout& layout : language->layouts) {
      const DialogTemplate* dialog = first.DialogTemplateById(layout.dialogId);
      ASSERT_NE(dialog, nullptr) << "a layout for dialog " << layout.dialogId << ", which the program does not have";
      const std::vector<ControlKey> keys = ControlKeysOf(layout.dialogId);
      ASSERT_EQ(keys.size(), dialog->items.size());
      std::vector<int> rowsOfItem(keys.size(), 0);
      for (const ControlPlace& place : layout.controls) {
        const auto named = std::count(keys.begin(), keys.end(), place.control);
        EXPECT_EQ(named, 1) << "dialog " << layout.dialogId << ": the row for control " << place.control.id << " ("
                            << place.control.name << ") names " << named << " controls";
        for (std::size_t i = 0; i < keys.size(); ++i) rowsOfItem[i] += keys[i] == place.control ? 1 : 0;
      }
      for (std::size_t i = 0; i < rowsOfItem.size(); ++i) {
        EXPECT_EQ(rowsOfItem[i], 1) << "dialog " << layout.dialogId << ": " << Named(dialog->items[i], i) << " has "
                                    << rowsOfItem[i] << " rows";
      }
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
              << language->tag << ", dialog " << id << ": " << Named(mine.items[i], i) << " and "
              << Named(mine.items[j], j);
        }
      }
    }
  }
}

// The dialogs' font in each language, as the built templates carry it:
// its script's. English takes the face English Windows gives its own
// dialogs: in the Japanese face "\\" is drawn as "¥", which a path in an
// English window must not show.
TEST(LanguageTables, EachLanguagesDialogsAreInItsScriptsFont) {
  const struct {
    const char* tag;
    const char8_t* face;
    int pointSize;
  } rows[] = {
      {"ja", u8"ＭＳ Ｐゴシック", 9},
      {"en", u8"MS Shell Dlg", 8},
  };
  for (const auto& row : rows) {
    const Language* language = FindLanguage(row.tag);
    ASSERT_NE(language, nullptr) << row.tag;
    EXPECT_EQ(Printable(ScriptFontOf(language->script)->face), Printable(row.face)) << row.tag;
  }
  for (const Language* language : AllLanguages()) {
    const ScriptFont* font = ScriptFontOf(language->script);
    ASSERT_NE(font, nullptr) << language->tag << ": no font for the script " << language->script;
    const ProgramResources resources(*language);
    for (const UINT id : {IDD_ABOUTBOX, IDD_MAIN, IDD_COPY_PROGRESS}) {
      const DialogTemplate& t = *resources.DialogTemplateById(id);
      EXPECT_EQ(Printable(t.fontFace), Printable(font->face)) << language->tag << ", dialog " << id;
      EXPECT_EQ(t.pointSize, font->pointSize) << language->tag << ", dialog " << id;
      EXPECT_EQ(t.weight, 0) << language->tag << ", dialog " << id;
      EXPECT_FALSE(t.italic) << language->tag << ", dialog " << id;
      EXPECT_EQ(t.charset, 1) << language->tag << ", dialog " << id << " (DEFAULT_CHARSET)";
    }
  }
}

// Every script of the table is some language's, and no two scripts of the
// Han characters share a face or a stand-in: Chinese drawn in a Japanese
// face shows Japanese shapes of its characters.
TEST(LanguageTables, EachHanScriptHasItsOwnFont) {
  for (const ScriptFont& font : AllScriptFonts()) {
    bool used = false;
    for (const Language* language : AllLanguages()) used = used || language->script == font.script;
    EXPECT_TRUE(used) << "no language is written in " << font.script;
  }
  const char* han[] = {"Jpan", "Hans", "Hant", "Kore"};
  for (const char* a : han) {
    for (const char* b : han) {
      const ScriptFont* fa = ScriptFontOf(a);
      const ScriptFont* fb = ScriptFontOf(b);
      if (std::string_view(a) >= b || fa == nullptr || fb == nullptr) continue;
      EXPECT_NE(Printable(fa->face), Printable(fb->face)) << a << " and " << b;
      const std::string standInsA = Printable(fa->standIns);
      const std::string firstB = Printable(fb->standIns).substr(0, Printable(fb->standIns).find(','));
      EXPECT_EQ(standInsA.find(firstB), std::string::npos) << a << " and " << b << " share " << firstB;
    }
  }
}

TEST(LanguageTables, EachLanguageHasItsManual) {
  EXPECT_EQ(Japanese().ManualInfix(), "");
  for (const Language* language : AllLanguages()) {
    if (language != &Japanese()) {
      EXPECT_EQ(language->ManualInfix(), "." + std::string(language->tag));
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

// Tags with a region or a script: the same tag first, then a language of
// the same language and script that names no region, for each of the
// user's languages in turn.
TEST(LanguageChoice, RegionsAndScriptsAsTheSystemsWriteThem) {
  const std::vector<std::string_view> offered{"ja", "en", "de", "ko", "pt-BR", "zh-Hans", "zh-Hant"};
  const struct {
    std::vector<std::string> user;
    const char* chosen;
  } rows[] = {
      {{"zh-TW"}, "zh-Hant"},
      {{"zh-HK"}, "zh-Hant"},
      {{"zh_MO.UTF-8"}, "zh-Hant"},
      {{"zh-Hant-TW"}, "zh-Hant"},
      {{"zh-Hant"}, "zh-Hant"},
      {{"zh-CN"}, "zh-Hans"},
      {{"zh-SG"}, "zh-Hans"},
      {{"zh_CN.GB18030"}, "zh-Hans"},
      {{"zh"}, "zh-Hans"},
      {{"zh-Hans-HK"}, "zh-Hans"},  // the script written out wins over the region's
      {{"pt-BR"}, "pt-BR"},
      {{"pt_BR.UTF-8"}, "pt-BR"},
      {{"pt-PT"}, "en"},  // Brazilian Portuguese is not the Portuguese of Portugal
      {{"pt"}, "en"},
      {{"pt-PT", "ja-JP"}, "ja"},
      {{"qaa", "de-AT"}, "de"},  // an unknown first, a known second
      {{"fr-FR", "ko-KR", "ja"}, "ko"},
      {{"de-Latn-CH"}, "de"},
      {{"ko-Kore-KR"}, "ko"},
      {{"sr-Latn-RS", "zh-Hant-TW"}, "zh-Hant"},
      {{"de-DE-u-co-phonebk"}, "de"},
      {{"C", "zh-TW"}, "en"},
  };
  for (const auto& row : rows) {
    std::string list;
    for (const std::string& tag : row.user) list += tag + " ";
    EXPECT_EQ(ui_language::Choose(row.user, offered, "en"), row.chosen) << "[" << list << "]";
  }
  // Portuguese without a region would serve the Portuguese of Portugal.
  EXPECT_EQ(ui_language::Choose({"pt-PT"}, {"en", "pt"}, "en"), "pt");
  EXPECT_EQ(ui_language::Choose({"pt-BR"}, {"en", "pt", "pt-BR"}, "en"), "pt-BR") << "the same tag first";
}

TEST(LanguageChoice, TagsAreReadAsLanguageScriptAndRegion) {
  const struct {
    const char* text;
    const char* language;
    const char* script;
    const char* region;
  } rows[] = {
      {"zh-Hant-TW", "zh", "Hant", "TW"}, {"zh_tw.UTF-8@euro", "zh", "", "TW"}, {"ZH-hans", "zh", "Hans", ""},
      {"es-419", "es", "", "419"},        {"en-US-u-ca-gregory", "en", "", "US"}, {"sl-rozaj", "sl", "", ""},
      {"C", "c", "", ""},                 {"", "", "", ""},
  };
  for (const auto& row : rows) {
    const ui_language::Tag tag = ui_language::Parse(row.text);
    EXPECT_EQ(tag.language, row.language) << row.text;
    EXPECT_EQ(tag.script, row.script) << row.text;
    EXPECT_EQ(tag.region, row.region) << row.text;
  }
}

// The program's own tables under that rule: each language is chosen by its
// own tag, and by its tag with a region where it names none; Japanese by a
// Japanese system, English where nothing is asked.
TEST(LanguageChoice, EachTableIsChosenByItsOwnLanguage) {
  for (const Language* language : AllLanguages()) {
    const std::string tag(language->tag);
    EXPECT_EQ(&LanguageForUser({tag}), language) << tag;
    EXPECT_EQ(&LanguageForUser({"qaa", tag}), language) << tag;
    if (ui_language::Parse(tag).region.empty()) {
      EXPECT_EQ(&LanguageForUser({tag + "-XX"}), language) << tag;
    }
  }
  EXPECT_EQ(LanguageForUser({"ja_JP.UTF-8"}).tag, "ja");
  EXPECT_EQ(LanguageForUser({"C"}).tag, "en");
  EXPECT_EQ(LanguageForUser({}).tag, "en");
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
