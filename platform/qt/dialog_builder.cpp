#include "platform/qt/dialog_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <limits>
#include <optional>

#include "framework/control_labels.h"
#include "framework/resources.h"
#include "platform/qt/icon_image.h"
#include "platform/qt/text_bridge.h"

namespace {

QWidget* CreateControl(QWidget& dialog, const DialogItemTemplate& item, const std::function<void(int id)>& clicked) {
  switch (item.controlClass) {
    case ControlClass::kListBox: {
      auto* list = new QListWidget(&dialog);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      // Items stay in the order they were added, sorted style or not.
      list->setSortingEnabled(false);
      return list;
    }
    case ControlClass::kEdit: {
      auto* edit = new QLineEdit(ToQString(item.text), &dialog);
      edit->setMaxLength(std::numeric_limits<int>::max());
      return edit;
    }
    case ControlClass::kButton: {
      auto* button = new QPushButton(ToQString(item.text), &dialog);
      button->setAutoDefault(IsDefaultButton(item));
      button->setDefault(IsDefaultButton(item));
      const int id = item.id;
      QObject::connect(button, &QPushButton::clicked, &dialog, [clicked, id] { clicked(id); });
      return button;
    }
    case ControlClass::kProgress: {
      auto* bar = new QProgressBar(&dialog);
      bar->setRange(0, 100);
      bar->setValue(0);
      bar->setTextVisible(false);
      return bar;
    }
    case ControlClass::kStatic:
      break;
  }
  auto* label = new QLabel(&dialog);
  if ((item.style & SS_TYPEMASK) == SS_ICON) {
    label->setPixmap(IconPixmap(FindIconResource(item.iconId)));
  } else {
    label->setTextFormat(Qt::PlainText);
    label->setText(ToQString(item.text));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
  }
  return label;
}

}  // namespace

bool IsPushButton(const DialogItemTemplate& item) { return item.controlClass == ControlClass::kButton; }
bool IsDefaultButton(const DialogItemTemplate& item) {
  return IsPushButton(item) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

Qt::WindowFlags WindowFlagsFor(const DialogTemplate& dialogTemplate) {
  // A window of its own kind gets its own task-bar entry; a plain dialog
  // stays with its owner.
  Qt::WindowFlags flags = (dialogTemplate.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
  flags |= Qt::CustomizeWindowHint;
  if (dialogTemplate.style & WS_CAPTION) flags |= Qt::WindowTitleHint;
  if (dialogTemplate.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  // On a top-level window this bit is the minimise box, not a group start.
  if (dialogTemplate.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

std::vector<BuiltControl> BuildControls(QWidget& dialog, const DialogTemplate& dialogTemplate, const BaseUnits& units,
                                        const std::function<void(int id)>& clicked) {
  std::vector<BuiltControl> controls;
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    QWidget* widget = CreateControl(dialog, item, clicked);
    const QRect rect = DialogUnitsToPixels(units, item.x, item.y, item.cx, item.cy);
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->pixmap().isNull()) {
      // An icon static takes the size of its icon, whatever the template says.
      widget->setGeometry(QRect(rect.topLeft(), label->pixmap().size()));
    } else {
      widget->setGeometry(rect);
    }
    widget->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    widget->setEnabled(!(item.style & WS_DISABLED));
    widget->setVisible(item.style & WS_VISIBLE);
    controls.push_back({&item, widget});
  }
  // The text over a list or an edit box is its name for a screen reader:
  // the label's buddy, which the toolkit reports as the control's name and
  // as the relation between the two.
  for (std::size_t i = 0; i < controls.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(controls[i].widget);
    const std::optional<std::size_t> control = LabelledControl(dialogTemplate, i);
    if (label == nullptr || !control) continue;
    label->setBuddy(controls[*control].widget);
    controls[*control].widget->setAccessibleName(label->text());
  }
  QWidget* previous = nullptr;
  for (const BuiltControl& control : controls) {
    if ((control.item->style & WS_TABSTOP) == 0) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, control.widget);
    previous = control.widget;
  }
  return controls;
}
