// How the texts of a real dialog fit its controls, as the dialog manager
// makes the dialog from an in-memory template. Plain C++ types only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TextFit {
  int dpi = 0;                        // the dialog's pixels per inch
  std::vector<std::string> misfits;   // a text that does not fit, two controls that overlap
  std::string tightest;               // the control with the least room to spare
  int tightestNeeded = 0, tightestWidth = 0;
};

// Makes the dialog (hidden), measures each static's and button's text in
// the control's own font (GetTextExtent through DrawText) against its
// client area, and each pair of controls for overlap; then destroys it.
TextFit MeasureDialog(const std::vector<std::uint16_t>& dialogTemplate);

// What a face holds of some texts (UTF-8): the face the system chose when
// asked for it, and each character none of its glyphs draws ("U+6362 in
// 转换并保存"), font links left out.
struct FaceCoverage {
  std::string chosenFace;
  std::vector<std::string> missing;
};
FaceCoverage CoverageOf(const std::string& face, const std::vector<std::string>& texts);

// Pixels per inch of the screen, as this process sees it.
int ScreenDpi();
// Sets the screen's pixels per inch for processes started from now on
// (Wine's LogPixels); returns the value before, 0 for none.
int SetLogPixels(int dpi);
// Runs this program again with the words given; its exit code.
int RunSelf(const std::wstring& words);
// Lays out this process's windows at the screen's own pixels per inch, as
// Tolvane.exe (per its manifest) does.
void BecomeDpiAware();
