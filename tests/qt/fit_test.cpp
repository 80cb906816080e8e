// Every text fits its control, in every language, at the scale the test
// runs at (QT_SCALE_FACTOR): each label's and button's text in the
// control's own font, against the control's size; and no two controls of
// a dialog overlap.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_units.h"
#include "res/dialog_fonts.h"
#include "res/language.h"
#include "res/program_resources.h"
#include "res/resource.h"

namespace {

struct Misfit {
  std::string what;
};

// What a control's text needs, as the toolkit measures it: a label's size
// hint (at its own width, if it wraps); a button's contents (its text in its font) with the style's
// margins around them, the size a button's hint has before the style's
// smallest button width is applied.
QSize Needed(QWidget& widget) {
  if (auto* button = qobject_cast<QPushButton*>(&widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.features = QStyleOptionButton::None;
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    return text + QSize(margin + 2 * frame, margin + 2 * frame);
  }
  // A label that wraps is as high as its text needs at its own width.
  if (auto* label = qobject_cast<QLabel*>(&widget); label && label->wordWrap()) {
    return {std::min(label->sizeHint().width(), label->width()), label->heightForWidth(label->width())};
  }
  return widget.sizeHint();
}

struct Measured {
  std::string text;
  int needed, width;
};

// The controls of the dialog that do not fit, and the tightest one.
std::vector<std::string> Misfits(const DialogTemplate& dialogTemplate, Measured* tightest) {
  QWidget dialog;
  dialog.setFont(DialogFont(dialogTemplate));
  const BaseUnits units = BaseUnitsOf(dialog.font());
  const std::vector<BuiltControl> controls = BuildControls(dialog, dialogTemplate, units, [](int) {});
  std::vector<std::string> misfits;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QWidget& widget = *controls[i].widget;
    const QString text = qobject_cast<QLabel*>(&widget)           ? qobject_cast<QLabel*>(&widget)->text()
                         : qobject_cast<QAbstractButton*>(&widget) ? qobject_cast<QAbstractButton*>(&widget)->text()
                                                                   : QString();
    if (!text.isEmpty()) {
      const QSize needed = Needed(widget);
      if (needed.width() > widget.width() || needed.height() > widget.height()) {
        misfits.push_back(text.toStdString() + ": needs " + std::to_string(needed.width()) + "x" +
                          std::to_string(needed.height()) + ", has " + std::to_string(widget.width()) + "x" +
                          std::to_string(widget.height()));
      }
      if (tightest && (tightest->width == 0 || widget.width() - needed.width() <
                                                   tightest->width - tightest->needed)) {
        *tightest = {text.toStdString(), needed.width(), widget.width()};
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (controls[j].widget->geometry().intersects(widget.geometry())) {
        misfits.push_back("controls " + std::to_string(j) + " and " + std::to_string(i) + " overlap");
      }
    }
  }
  return misfits;
}

TEST(TextsFit, EveryDialogInEveryLanguage) {
  for (const Language* language : AllLanguages()) {
    const ProgramResources resources(*language);
    for (const UINT id : {IDD_MAIN, IDD_ABOUTBOX, IDD_COPY_PROGRESS}) {
      Measured tightest{};
      EXPECT_EQ(Misfits(*resources.DialogTemplateById(id), &tightest), std::vector<std::string>{})
          << language->tag << ", dialog " << id;
      if (id == IDD_MAIN) {
        std::cout << language->tag << ": tightest '" << tightest.text << "' needs " << tightest.needed
                  << " px of " << tightest.width << "\n";
      }
    }
  }
}

// Each language is measured, and shown, in a face of its own script: the
// first stand-in its script's font names, installed with the program's
// font packages. Chinese in the Japanese face would show Japanese shapes
// of its characters, and fit by another measure than its own.
TEST(TextsFit, EachLanguageIsDrawnInItsScriptsFace) {
  for (const Language* language : AllLanguages()) {
    const ScriptFont* font = ScriptFontOf(language->script);
    ASSERT_NE(font, nullptr) << language->tag;
    const QString standIns = QString::fromUtf8(reinterpret_cast<const char*>(font->standIns));
    const QString first = standIns.section(QLatin1Char(','), 0, 0).trimmed();
    const ProgramResources resources(*language);
    EXPECT_EQ(QFontInfo(DialogFont(*resources.DialogTemplateById(IDD_MAIN))).family(), first) << language->tag;
  }
}

// The measure itself: a button whose text is made too long for it, and a
// control moved onto another, are both found.
TEST(TextsFit, ATextTooLongAndAnOverlapAreFound) {
  const ProgramResources resources(*FindLanguage("en"));
  DialogTemplate main = *resources.DialogTemplateById(IDD_MAIN);
  for (DialogItemTemplate& item : main.items) {
    if (item.id == IDC_CONVERT) item.text = u8"Convert and Save Everything";
  }
  EXPECT_EQ(Misfits(main, nullptr).size(), 1u);
  main = *resources.DialogTemplateById(IDD_MAIN);
  for (DialogItemTemplate& item : main.items) {
    if (item.id == IDC_EXIT) item.y = 110;
  }
  EXPECT_EQ(Misfits(main, nullptr).size(), 1u);
}

}  // namespace
