// Which text names which control, in the program's own dialogs and in
// layouts made up to stress the rule.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/control_labels.h"
#include "framework/resources.h"
#include "res/resource.h"

namespace {

// Only the pointer type changes; the UTF-8 bytes stay as they are.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Every text of the dialog that names a control, as text -> control id.
std::map<std::string, int> Labels(const DialogTemplate& dialogTemplate) {
  // Keyed by text, so two labels with the same text would keep only the later one's control.
  std::map<std::string, int> labels;
  for (std::size_t i = 0; i < dialogTemplate.items.size(); ++i) {
    if (const auto control = LabelledControl(dialogTemplate, i)) {
      // The map stores the named control's id rather than its index, so it can be compared with
      // the resource ids.
      labels[Utf8(dialogTemplate.items[i].text)] = dialogTemplate.items[*control].id;
    }
  }
  return labels;
}

TEST(ControlLabels, TheProgramsDialogs) {
  const struct {
    UINT dialog;
    std::map<std::string, int> labels;
  } cases[] = {
      {IDD_MAIN,
       {{Utf8(u8"変換ファイル"), IDC_FILE_LIST}, {Utf8(u8"拡張子"), IDC_EXT_LIST}, {Utf8(u8"指定"), IDC_EXT_EDIT}}},
      // Texts over buttons or over nothing name nothing.
      {IDD_ABOUTBOX, {}},
      {IDD_COPY_PROGRESS, {}},
  };
  for (const auto& row : cases) {
    // ASSERT ends the test at a missing dialog, before Labels would read through a null pointer.
    const DialogTemplate* dialogTemplate = FindDialogTemplate(row.dialog);
    ASSERT_NE(dialogTemplate, nullptr) << row.dialog;
    EXPECT_EQ(Labels(*dialogTemplate), row.labels) << row.dialog;
  }
}

// The label covers x 20 to 40 and y 10 to 20, so its middle is at x 30. A box is named only when
// it lies wholly below the label, spans that middle and takes focus. A box at x 31 misses the
// middle, while one at x 30 meets it. Of two boxes, the nearer one (y 30 against y 60) is named.
TEST(ControlLabels, MadeUpLayouts) {
  // kText lacks WS_TABSTOP, and that is what makes an item take no focus in the rows below.
  constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_LEFT;
  constexpr DWORD kBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const DialogItemTemplate label{-1, ControlClass::kStatic, u8"名前", 20, 10, 20, 10, kText};
  const struct {
    const char* layout;
    std::vector<DialogItemTemplate> controls;  // after the label
    int named;                                 // id of the control named; 0 for none
  } cases[] = {
      {"an edit box right under it", {{7, ControlClass::kEdit, u8"", 10, 20, 60, 12, kBox}}, 7},
      {"the nearer of two boxes below",
       {{7, ControlClass::kListBox, u8"", 10, 60, 60, 12, kBox}, {8, ControlClass::kEdit, u8"", 10, 30, 60, 12, kBox}},
       8},
      {"a box beside it", {{7, ControlClass::kEdit, u8"", 50, 10, 60, 12, kBox}}, 0},
      {"a box above it", {{7, ControlClass::kEdit, u8"", 10, 0, 60, 8, kBox}}, 0},
      {"a box reaching up into it", {{7, ControlClass::kEdit, u8"", 10, 15, 60, 12, kBox}}, 0},
      {"a box below, off to one side", {{7, ControlClass::kEdit, u8"", 31, 20, 60, 12, kBox}}, 0},
      {"a box whose edge meets its middle", {{7, ControlClass::kEdit, u8"", 30, 20, 60, 12, kBox}}, 7},
      {"a button below: it names itself", {{7, ControlClass::kButton, u8"OK", 10, 20, 60, 12, kBox}}, 0},
      {"a box below that takes no focus", {{7, ControlClass::kEdit, u8"", 10, 20, 60, 12, kText}}, 0},
      {"another text below", {{7, ControlClass::kStatic, u8"x", 10, 20, 60, 12, kText}}, 0},
  };
  for (const auto& row : cases) {
    // Each row builds a fresh template with the label at index 0 and its controls after it.
    DialogTemplate dialogTemplate{};
    dialogTemplate.items.push_back(label);
    dialogTemplate.items.insert(dialogTemplate.items.end(), row.controls.begin(), row.controls.end());
    const auto control = LabelledControl(dialogTemplate, 0);
    EXPECT_EQ(control ? dialogTemplate.items[*control].id : 0, row.named) << row.layout;
    // A control is no label, and an index past the end names nothing.
    EXPECT_EQ(LabelledControl(dialogTemplate, 1), std::nullopt) << row.layout;
    // An index equal to the item count is just past the end.
    EXPECT_EQ(LabelledControl(dialogTemplate, dialogTemplate.items.size()), std::nullopt) << row.layout;
  }
}

// Both headings sit over the same focusable box. One is an icon static with a resource number, the
// other a text static with empty text, and neither names the box.
TEST(ControlLabels, AnIconOrAnEmptyTextNamesNothing) {
  const DialogItemTemplate box{7, ControlClass::kEdit, u8"", 10, 20, 60, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP};
  for (const DialogItemTemplate& heading :
       {DialogItemTemplate{-1, ControlClass::kStatic, u8"", 20, 10, 20, 8, WS_CHILD | WS_VISIBLE | SS_ICON, 130},
        DialogItemTemplate{-1, ControlClass::kStatic, u8"", 20, 10, 20, 8, WS_CHILD | WS_VISIBLE | SS_LEFT}}) {
    DialogTemplate dialogTemplate{};
    dialogTemplate.items = {heading, box};
    // The style is streamed so that a failure tells the two headings apart.
    EXPECT_EQ(LabelledControl(dialogTemplate, 0), std::nullopt) << heading.style;
  }
}

}  // namespace
