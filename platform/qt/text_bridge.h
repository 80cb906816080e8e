// Text at the toolkit edge: the program's strings are bytes in the active code
// page, the toolkit's are Unicode. Nothing outside the backend converts.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

#include "framework/cstring.h"

QString ToQString(const CString& text);
// UTF-8 as the toolkit's string, every character kept (QString::fromUtf8
// drops a leading U+FEFF).
QString FromUtf8KeepingEveryCharacter(std::string_view utf8);
QString ToQString(const char8_t* utf8);
CString FromQString(const QString& text);

// A file path from the toolkit (a dialog's answer, a dropped file) as the
// program's bytes. The toolkit decodes file names as UTF-8; a name that was
// not valid UTF-8 comes back with replacement characters and names some
// other file, or none, so there is nothing.
std::optional<CString> ProgramPath(const QString& path);

// For text that names a file: the same text in the active code page, or
// nothing when it cannot be said there exactly (see Utf8ToCodePageExact).
std::optional<CString> FromQStringExact(const QString& text);
