#include "platform/qt/list_accessibility.h"

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace {

// The toolkit's report of a list, with the labels that name it: the labels
// of the same window whose buddy the list is.
class LabelledList : public QAccessibleInterface {
 public:
  LabelledList(QListWidget* list, QAccessibleInterface* toolkits) : list_(list), toolkits_(toolkits) {}

  bool isValid() const override { return !list_.isNull() && toolkits_->isValid(); }
  QObject* object() const override { return list_; }
  QWindow* window() const override { return toolkits_->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = toolkits_->relations(match);
    if (list_.isNull() || !(match & QAccessible::Label) || list_->parentWidget() == nullptr) return found;
    for (QLabel* label : list_->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (label->buddy() != list_) continue;
      if (QAccessibleInterface* labelReport = QAccessible::queryAccessibleInterface(label)) {
        found.append({labelReport, QAccessible::Label});
      }
    }
    return found;
  }
  QAccessibleInterface* focusChild() const override { return toolkits_->focusChild(); }
  QAccessibleInterface* childAt(int x, int y) const override { return toolkits_->childAt(x, y); }
  QAccessibleInterface* parent() const override { return toolkits_->parent(); }
  QAccessibleInterface* child(int index) const override { return toolkits_->child(index); }
  int childCount() const override { return toolkits_->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override { return toolkits_->indexOfChild(child); }
  QString text(QAccessible::Text kind) const override { return toolkits_->text(kind); }
  void setText(QAccessible::Text kind, const QString& text) override { toolkits_->setText(kind, text); }
  QRect rect() const override { return toolkits_->rect(); }
  QAccessible::Role role() const override { return toolkits_->role(); }
  QAccessible::State state() const override { return toolkits_->state(); }
  void* interface_cast(QAccessible::InterfaceType type) override { return toolkits_->interface_cast(type); }

 private:
  QPointer<QListWidget> list_;
  // Kept by the toolkit's cache of reports, which also deletes it.
  QAccessibleInterface* toolkits_;
};

bool asking = false;

QAccessibleInterface* LabelledListFactory(const QString& className, QObject* object) {
  auto* list = qobject_cast<QListWidget*>(object);
  if (asking || list == nullptr || className != QLatin1String("QListWidget")) return nullptr;
  // The toolkit's own report, made while this factory stands aside. The
  // toolkit keeps it in its cache under the list, and then this one, which
  // takes the list's place there (Qt 6.4; a toolkit that kept the first
  // would leave the relation out, which the screen reader test would see).
  asking = true;
  QAccessibleInterface* toolkits = QAccessible::queryAccessibleInterface(object);
  asking = false;
  return toolkits != nullptr ? new LabelledList(list, toolkits) : nullptr;
}

}  // namespace

void ReportListLabels() {
  static const bool installed = (QAccessible::installFactory(LabelledListFactory), true);
  (void)installed;
}
