// Every text of Tolvane.exe's dialogs fits its control, in every language,
// as the dialog manager lays the dialogs out under Wine: at the screen's
// 96 dpi, and (--at-dpi=192) once more at 192 dpi, in a process started
// after Wine's LogPixels is set so. No two controls overlap.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/win32/dialog_template_win32.h"
#include "res/language.h"
#include "res/program_resources.h"
#include "res/resource.h"
#include "tests/win32/text_fit.h"

namespace {

int g_expectedDpi = 96;

TEST(TextsFitWin32, EveryDialogInEveryLanguage) {
  for (const Language* language : AllLanguages()) {
    const ProgramResources resources(*language);
    for (const UINT id : {IDD_MAIN, IDD_ABOUTBOX, IDD_COPY_PROGRESS}) {
      const TextFit fit = MeasureDialog(BuildDialogTemplate(*resources.DialogTemplateById(id)));
      EXPECT_EQ(fit.dpi, g_expectedDpi);
      EXPECT_EQ(fit.misfits, std::vector<std::string>{}) << language->tag << ", dialog " << id;
      if (id == IDD_MAIN) {
        std::cout << language->tag << " at " << fit.dpi << " dpi: tightest '" << fit.tightest << "' needs "
                  << fit.tightestNeeded << " px of " << fit.tightestWidth << "\n";
      }
    }
  }
}

// Each language is measured in a face of its own script: its dialogs' face
// is there (the prefix maps it to a stand-in of that script), and holds a
// glyph for every character of the main window's texts itself, without
// the system's font links. Simplified Chinese in the Japanese stand-in
// would lack 换 and 择.
TEST(TextsFitWin32, EachLanguagesFaceHasItsTextsGlyphs) {
  for (const Language* language : AllLanguages()) {
    const ProgramResources resources(*language);
    const DialogTemplate& main = *resources.DialogTemplateById(IDD_MAIN);
    std::vector<std::string> texts;
    for (const DialogItemTemplate& item : main.items) texts.emplace_back(reinterpret_cast<const char*>(item.text));
    const FaceCoverage coverage = CoverageOf(reinterpret_cast<const char*>(main.fontFace), texts);
    EXPECT_EQ(coverage.chosenFace, reinterpret_cast<const char*>(main.fontFace))
        << language->tag << ": the face is not there";
    EXPECT_EQ(coverage.missing, std::vector<std::string>{}) << language->tag;
  }
}

// The measure itself finds a text made too long for its button, and a
// control moved onto another.
TEST(TextsFitWin32, ATextTooLongAndAnOverlapAreFound) {
  const ProgramResources resources(*FindLanguage("en"));
  DialogTemplate main = *resources.DialogTemplateById(IDD_MAIN);
  for (DialogItemTemplate& item : main.items) {
    if (item.id == IDC_CONVERT) item.text = u8"Convert and Save Everything";
  }
  EXPECT_EQ(MeasureDialog(BuildDialogTemplate(main)).misfits.size(), 1u);
  main = *resources.DialogTemplateById(IDD_MAIN);
  for (DialogItemTemplate& item : main.items) {
    if (item.id == IDC_EXIT) item.y = 110;
  }
  EXPECT_EQ(MeasureDialog(BuildDialogTemplate(main)).misfits.size(), 1u);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string atDpi = "--at-dpi=";
  const std::string expectDpi = "--expect-dpi=";
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.rfind(atDpi, 0) == 0) {
      // The screen's dpi is read as a process starts: set it, measure in a
      // new process, and put it back.
      const std::string dpi = word.substr(atDpi.size());
      const int before = SetLogPixels(std::stoi(dpi));
      const int code = RunSelf(L"--expect-dpi=" + std::wstring(dpi.begin(), dpi.end()));
      SetLogPixels(before);
      return code;
    }
    if (word.rfind(expectDpi, 0) == 0) g_expectedDpi = std::stoi(word.substr(expectDpi.size()));
  }
  BecomeDpiAware();
  return RUN_ALL_TESTS();
}
