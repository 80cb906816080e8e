// Names Windows reads as something else than a file of that name, and names
// that only look like them: one row for every entry of the Windows name
// rules, checked against every place that applies them. Names in UTF-8.
#pragma once

namespace windows_name_cases {

struct NameCase {
  const char* name;
  bool writable;
};

inline constexpr NameCase kCases[] = {
    // The devices, in any case, with an extension, with spaces before the dot.
    {"CON", false}, {"con.txt", false}, {"CON .txt", false}, {"con  ", false},
    {"PRN", false}, {"prn.doc", false},
    {"AUX", false}, {"aux.doc", false},
    {"NUL", false}, {"Nul.tar.gz", false}, {"nul.", false},
    {"CONIN$", false}, {"conin$.txt", false},
    {"CONOUT$", false}, {"CONOUT$.txt", false},
    // The numbered ones, every digit.
    {"COM0", false}, {"COM1", false}, {"com2.txt", false}, {"COM3", false}, {"COM4", false},
    {"COM5", false}, {"COM6", false}, {"COM7", false}, {"COM8", false}, {"COM9.log", false},
    {"COM\u00B9", false}, {"com\u00B2.txt", false}, {"COM\u00B3", false},
    {"LPT0", false}, {"lpt0.txt", false}, {"LPT1", false}, {"LPT2", false}, {"LPT3", false}, {"LPT4", false},
    {"LPT5", false}, {"LPT6", false}, {"LPT7", false}, {"LPT8", false}, {"LPT9.csv", false},
    {"LPT\u00B9", false}, {"LPT\u00B2", false}, {"lpt\u00B3.txt", false},
    // Every refused character, and a control character.
    {"a<b", false}, {"a>b", false}, {"a:b", false}, {"a.txt:evil", false}, {"a\"b", false}, {"a/b", false},
    {"a\\b", false}, {"a|b", false}, {"a?.txt", false}, {"*.txt", false}, {"a\tb", false}, {"a\x01" "b", false},
    // What the system drops from the end.
    {"a.txt.", false}, {"a.txt ", false}, {"a. . .", false}, {".", false}, {"..", false},
    // Only resembling them.
    {"CONSOLE.txt", true}, {"com10.txt", true}, {"LPT", true}, {"COMA", true}, {"con_.txt", true},
    {"a.con", true}, {".nul", true}, {"nul-x", true}, {"COM\u00B4", true}, {"LPT\u00B9\u00B9", true},
    {".txt", true}, {"a b.txt", true}, {"a..b", true}, {"\u8868.txt", true}, {"\u30BD\u30D5\u30C8.doc", true},
};

}  // namespace windows_name_cases
