#include "platform/qt/text_bridge.h"

#include <QDir>
#include <QStringDecoder>

#include <string>

#include "framework/code_page.h"

QString FromUtf8KeepingEveryCharacter(std::string_view utf8) {
  // A leading U+FEFF is a character of the text, not a byte-order mark to
  // drop: a file name can begin with one, and without it names another file.
  // Stateless: a sequence cut short at the end is a lost character shown as
  // U+FFFD, not the start of one still to come.
  QStringDecoder decoder(QStringConverter::Utf8,
                         QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
  return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

QString ToQString(const CString& text) {
  return FromUtf8KeepingEveryCharacter(CodePageToUtf8(text.bytes(), ActiveCodePage()));
}

QString ToQString(const char8_t* utf8) {
  return QString::fromUtf8(reinterpret_cast<const char*>(utf8));
}

CString FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return CString(Utf8ToCodePage(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                                ActiveCodePage()));
}

std::optional<CString> FromQStringExact(const QString& text) {
  // A lone surrogate has no UTF-8 form; the toolkit would put in a stand-in.
  if (!text.isValidUtf16()) return std::nullopt;
  const QByteArray utf8 = text.toUtf8();
  std::optional<std::string> bytes = Utf8ToCodePageExact(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), ActiveCodePage());
  if (!bytes) return std::nullopt;
  return CString(std::move(*bytes));
}

std::optional<CString> ProgramPath(const QString& path) {
  // The toolkit decodes file names as UTF-8; one that was not valid UTF-8
  // comes back with replacement characters, and one the active code page
  // lacks would come back as "?": either names some other file, or none.
  if (path.contains(QChar::ReplacementCharacter)) return std::nullopt;
  return FromQStringExact(QDir::toNativeSeparators(path));
}
