// The program's texts by id, with their named places filled in. A text
// names the places it shows, "{file}" or "{count}", wherever its
// language's grammar puts them; the code gives the values by name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "framework/cstring.h"

struct TextPlace {
  std::u8string_view name;
  CString value;  // in the active code page, as every CString
};

// The text (UTF-8) in the active code page, each "{name}" that places
// names replaced by its value. A place the text names but places does not
// stays as it is written.
CString FillInPlaces(std::u8string_view text, std::initializer_list<TextPlace> places);

// The same in UTF-8 throughout, for texts filled in before any code page
// is in force (the resources' own).
struct Utf8TextPlace {
  std::u8string_view name;
  std::u8string_view value;
};
std::u8string FillInPlacesUtf8(std::u8string_view text, std::initializer_list<Utf8TextPlace> places);

// The string resource id, filled in; nothing when there is no such string.
// Every text the program loads by id comes through here.
std::optional<CString> FindText(UINT id, std::initializer_list<TextPlace> places = {});
// The same, empty when there is no such string.
CString LoadText(UINT id, std::initializer_list<TextPlace> places = {});
// A string with a "{count}" place in the form its language gives that
// count ("1 byte", "2 bytes"), the count in its place, and the others filled
// in as by LoadText.
CString LoadCountedText(UINT id, std::uint64_t count, std::initializer_list<TextPlace> places = {});

// The texts that the window system shows of its own. Windows brings its
// own; where the window system is the program's (Qt), the program's
// resources hold them, beside the framework's AFX_IDP_ strings.
inline constexpr UINT AFX_IDS_SYSTEM_MINIMIZE = 0xF201;  // the system menu
inline constexpr UINT AFX_IDS_SYSTEM_CLOSE = 0xF202;
inline constexpr UINT AFX_IDS_BOX_OK = 0xF203;  // message box buttons
inline constexpr UINT AFX_IDS_BOX_YES = 0xF204;
inline constexpr UINT AFX_IDS_BOX_NO = 0xF205;
inline constexpr UINT AFX_IDS_OPEN_TITLE = 0xF206;  // the open-file dialog without a title of its own
// A file name that the system's code page cannot carry (Windows).
inline constexpr UINT AFX_IDS_NAME_NOT_IN_CODE_PAGE = 0xF207;
// A folder confirmed in the chooser that has no path the system takes.
inline constexpr UINT AFX_IDS_FOLDER_UNUSABLE = 0xF208;
// A file chosen in the open-file dialog whose path the system does not take.
inline constexpr UINT AFX_IDS_FILE_PATH_TOO_LONG = 0xF209;
