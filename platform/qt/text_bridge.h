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
// For text that names a file: the same text in the active code page, or
// nothing when it cannot be said there exactly (see Utf8ToCodePageExact).
std::optional<CString> FromQStringExact(const QString& text);
