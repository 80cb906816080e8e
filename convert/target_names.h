// The rules that name a copy: the normalised typed extension, the base name
// of a source path and the destination path. Pure functions over byte strings
// in a code page; every search steps over double-byte characters whole.
#pragma once

#include <optional>

#include "framework/code_page.h"
#include "framework/cstring.h"
#include "framework/path.h"

// In a namespace of their own: the main dialog has an operation of the
// same name as the extension rule, which applies it to its typed text.
namespace target_names {

// "." followed by the typed text, unless the text already begins with ".".
CString NormalizeExtension(const CString& typed, const CodePage& codePage = ActiveCodePage());

// The file name's part before its first ".": empty when the name has no "."
// or begins with one. Only the platform's folder separator ends the folder part.
CString GetBaseName(const CString& sourcePath, PathStyle style = kNativePathStyle,
                    const CodePage& codePage = ActiveCodePage());

// Folder, one separator, base name and extension, joined with no other change.
CString MakeDestinationPath(const CString& folder, const CString& baseName, const CString& extension,
                            PathStyle style = kNativePathStyle);

// Whether name stays inside the folder it is joined to: no folder separator
// in it, and not "." or "..". A typed extension can break both.
bool IsPlainFileName(const CString& name, PathStyle style = kNativePathStyle,
                     const CodePage& codePage = ActiveCodePage());

// Whether the copy may write a file of this name into the folder it is
// joined to: the name stays in that folder (as IsPlainFileName, and no NUL,
// which would cut the path short) and, on Windows, names the very file it
// says. There a ":" names a stream of some other file, a trailing "." or " "
// is dropped ("a.txt." would be "a.txt"), a device name (CON, NUL, COM1, ...,
// with any extension: "nul.txt" is the null device) takes the bytes where
// no file is made, and "<>\"|?*" and control characters are refused.
bool IsWritableFileName(const CString& name, PathStyle style = kNativePathStyle,
                        const CodePage& codePage = ActiveCodePage());

// The destination of one listed file, as MakeDestinationPath joins it, or
// nothing when the copy may not write that name (IsWritableFileName) or the
// joining separator would not stand as a character of its own: on code
// page 932 a folder ending in a stray lead byte would take the "\" for the
// second byte of a double-byte character.
std::optional<CString> DestinationPathFor(const CString& folder, const CString& baseName, const CString& extension,
                                          PathStyle style = kNativePathStyle,
                                          const CodePage& codePage = ActiveCodePage());

}  // namespace target_names
