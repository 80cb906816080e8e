/*
 * Splits argv at the first "--", keeping the words after it as file names, and turns the words the
 * toolkit left before it, then those, into full paths. Call Files only after the toolkit has taken
 * its switches out through ToolkitArgc and argv.
 */
#include "platform/qt/command_line.h"

#include <QDir>
#include <QFile>
#include <cstring>

#include "platform/qt/text_bridge.h"

CommandLine::CommandLine(int argc, char** argv) : toolkitArgc_(argc), argv_(argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") != 0) continue;
    toolkitArgc_ = i;
    afterSwitches_.assign(argv + i + 1, argv + argc);
    break;
  }
}

std::vector<CString> CommandLine::Files() const {
  std::vector<CString> files;
  for (int i = 1; i < toolkitArgc_ && argv_[i] != nullptr; ++i) files.push_back(CommandLinePath(argv_[i]));
  for (const std::string& word : afterSwitches_) files.push_back(CommandLinePath(word));
  return files;
}

CString CommandLinePath(const std::string& word) {
  const QByteArray bytes = QByteArray::fromStdString(word);
  const QString name = QFile::decodeName(bytes);
  // Only a name whose bytes survive decoding and re-encoding goes through the toolkit's cleaning;
  // any other keeps its raw bytes, joined to the current folder.
  if (QFile::encodeName(name) == bytes) return FromQString(QDir::cleanPath(QDir::current().absoluteFilePath(name)));
  if (word.starts_with('/')) return CString(word);
  return CString(QFile::encodeName(QDir::currentPath()).toStdString() + "/" + word);
}
