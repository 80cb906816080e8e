// Qt's own file dialog, not the desktop's: only the toolkit's widget dialog
// honours every setting the program gives (default suffix, a typed name that
// need not exist, the file-name box filled in, the title) on every desktop,
// and it can be found and driven from a test while it is up.
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>

#include "framework/texts.h"
#include "platform/qt/common_dialogs.h"
#include "platform/qt/owned_window.h"
#include "platform/qt/text_bridge.h"

namespace {

// "*.*" stands for every file on the desktop this program comes from, also
// those without an extension; the toolkit would take it literally.
QStringList ToolkitPatterns(const QString& pattern) {
  QStringList patterns;
  for (const QString& part : pattern.split(u';', Qt::SkipEmptyParts)) {
    const QString trimmed = part.trimmed();
    patterns << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
  }
  return patterns;
}

bool IsPattern(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// A file dialog that lists by the program's patterns while showing its
// filter texts unchanged, and takes a typed pattern as a filter, as the
// open-file dialog of the desktop this program comes from does.
class OpenFileDialog : public QFileDialog {
 public:
  explicit OpenFileDialog(const OpenFileRequest& request) {
    for (const OpenFileRequest::Filter& filter : request.filters) {
      texts_ << ToQString(filter.description);
      patterns_ << ToolkitPatterns(ToQString(filter.pattern));
    }
    setNameFilters(texts_);
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& text) { UsePatternsOf(text); });
    if (!texts_.isEmpty()) UsePatternsOf(texts_.front());
  }

  QLineEdit* NameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

  // The file the user chose, or an empty text.
  QString ChosenFile() const {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return {};
    if (!asTyped_.isEmpty() && files.front() == asTyped_ + u'.' + defaultSuffix()) return asTyped_;
    return files.front();
  }

 protected:
  void accept() override {
    const QLineEdit* edit = NameEdit();
    const QString typed = edit ? edit->text() : QString();
    // A pattern is never a file name: it filters the list and the dialog
    // stays open.
    if (IsPattern(typed.mid(typed.lastIndexOf(u'/') + 1))) {
      FilterBy(typed);
      return;
    }
    asTyped_ = ExistingAsTyped(typed);
    QFileDialog::accept();
  }

 private:
  void UsePatternsOf(const QString& text) {
    const qsizetype index = texts_.indexOf(text);
    if (index >= 0) ListBy(patterns_.at(index));
  }

  void ListBy(const QStringList& patterns) {
    if (auto* model = findChild<QFileSystemModel*>()) model->setNameFilters(patterns);
  }

  // "*.txt" lists the text files of the folder shown, "sub/*.txt" those of
  // that folder.
  void FilterBy(const QString& typed) {
    const qsizetype slash = typed.lastIndexOf(u'/');
    if (slash >= 0) {
      const QString folder = directory().absoluteFilePath(ExpandHome(typed.left(slash + 1)));
      if (QFileInfo(folder).isDir()) setDirectory(folder);
    }
    const QString pattern = typed.mid(slash + 1);
    ListBy(ToolkitPatterns(pattern));
    NameEdit()->setText(pattern);
  }

  // The default extension is added to help find a file, not to miss one:
  // the typed name of an existing file stays as typed when the name with
  // the extension names no file. Empty otherwise.
  QString ExistingAsTyped(const QString& typed) const {
    if (typed.isEmpty() || defaultSuffix().isEmpty()) return {};
    const QFileInfo file(directory().absoluteFilePath(ExpandHome(typed)));
    if (!file.isFile() || QFileInfo::exists(file.filePath() + u'.' + defaultSuffix())) return {};
    return file.filePath();
  }

  static QString ExpandHome(const QString& name) {
    if (name == u'~' || name.startsWith(QStringLiteral("~/"))) return QDir::homePath() + name.mid(1);
    return name;
  }

  QStringList texts_;
  QList<QStringList> patterns_;
  QString asTyped_;
};

}  // namespace

std::optional<CString> ShowOpenFileDialog(QWidget* owner, const OpenFileRequest& request) {
  OpenFileDialog dialog(request);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(request.openKind ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Neither the file nor its folder has to exist; one file per opening.
  dialog.setFileMode((request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(ToQString(request.defaultExtension));
  dialog.setWindowTitle(request.title.IsEmpty() ? ToQString(LoadText(AFX_IDS_OPEN_TITLE)) : ToQString(request.title));
  dialog.setDirectory(ToQString(request.initialDirectory));
  if (QLineEdit* name = dialog.NameEdit()) name->setText(ToQString(request.initialFileName));
  if (RunOwnedDialog(dialog, owner) != QDialog::Accepted) return std::nullopt;
  const QString file = dialog.ChosenFile();
  if (file.isEmpty()) return std::nullopt;
  return ProgramPath(file);
}

std::optional<CString> ShowFolderChooser(QWidget* owner, const FolderRequest& request) {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setWindowTitle(ToQString(request.prompt));
  dialog.setLabelText(QFileDialog::LookIn, ToQString(request.prompt));
  // No folder is chosen for the user: the tree starts at the home folder
  // with nothing selected.
  dialog.setDirectory(QDir::homePath());
  if (RunOwnedDialog(dialog, owner) != QDialog::Accepted) return std::nullopt;
  const QStringList folders = dialog.selectedFiles();
  if (folders.isEmpty()) return std::nullopt;
  return ProgramPath(QFileInfo(folders.front()).absoluteFilePath());
}
