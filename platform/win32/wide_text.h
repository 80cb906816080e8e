// Text at the API edge: bytes in the active code page <-> UTF-16.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/cstring.h"

// Nothing when text is not valid in the active code page.
std::optional<std::wstring> ToWide(std::string_view text);
// Nothing when text holds a character the active code page lacks: such a
// text is refused, never turned into "?" or a look-alike character.
std::optional<CString> FromWide(std::wstring_view text);

// For texts shown to the user, which must show even when a byte is amiss.
std::wstring ToWideForDisplay(std::string_view text);
inline std::wstring ToWideForDisplay(const CString& text) { return ToWideForDisplay(std::string_view(text.bytes())); }
