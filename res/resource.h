// Resource and control ids.
#pragma once

inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDS_ABOUTBOX = 101;
inline constexpr unsigned IDD_MAIN = 102;
inline constexpr unsigned IDD_COPY_PROGRESS = 103;
inline constexpr unsigned IDI_MAIN = 130;

inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

// The about box's copyright line has no text in the language tables; a
// language's layout names it by this (Label(IDN_ABOUT_COPYRIGHT)).
inline constexpr unsigned IDN_ABOUT_COPYRIGHT = 0x7001;

inline constexpr int IDC_FILE_LIST = 1001;
inline constexpr int IDC_EXT_LIST = 1002;
inline constexpr int IDC_SELECT_FILE = 1003;
inline constexpr int IDC_CONVERT = 1004;
inline constexpr int IDC_REMOVE = 1005;
inline constexpr int IDC_EXIT = 1006;
inline constexpr int IDC_REMOVE_ALL = 1007;
inline constexpr int IDC_EXT_EDIT = 1008;

// The copy's progress window.
inline constexpr int IDC_COPY_FILE = 1010;
inline constexpr int IDC_COPY_BYTES = 1011;
inline constexpr int IDC_COPY_BAR = 1012;
inline constexpr int IDC_COPY_TIME = 1013;

// The program's texts (the string table of each language; see
// res/languages/). Message boxes and the folder chooser:
inline constexpr unsigned IDS_SELECT_EXTENSION_OR_FILE = 2001;
inline constexpr unsigned IDS_COMPLETION = 2002;         // {name}
inline constexpr unsigned IDS_OVERWRITE_CAPTION = 2003;
inline constexpr unsigned IDS_OVERWRITE_QUESTION = 2004;  // {name}{ext}
inline constexpr unsigned IDS_CHOOSE_FOLDER = 2005;
inline constexpr unsigned IDS_FILES_REFUSED = 2006;
inline constexpr unsigned IDS_FILES_REFUSED_MORE = 2007;  // {count}
// The copy's progress window.
inline constexpr unsigned IDS_SIZE_BYTES = 2010;  // {count}
inline constexpr unsigned IDS_SIZE_KB = 2011;     // {size}
inline constexpr unsigned IDS_SIZE_MB = 2012;     // {size}
inline constexpr unsigned IDS_SIZE_GB = 2013;     // {size}
inline constexpr unsigned IDS_SIZE_DONE = 2014;   // {done} {total}
inline constexpr unsigned IDS_TIME_LEFT_UNKNOWN = 2015;
inline constexpr unsigned IDS_TIME_LEFT_SECONDS = 2016;  // {seconds}
inline constexpr unsigned IDS_TIME_LEFT_MINUTES = 2017;  // {minutes} {seconds}
inline constexpr unsigned IDS_TIME_LEFT_HOURS = 2018;    // {hours} {minutes}
inline constexpr unsigned IDS_CANCELLING = 2019;
inline constexpr unsigned IDS_DECIMAL_SEPARATOR = 2021;  // between a size's whole units and its fraction
// The dialogs' captions and control texts.
inline constexpr unsigned IDS_MAIN_CAPTION = 2100;
inline constexpr unsigned IDS_MAIN_SELECT_FILE = 2101;
inline constexpr unsigned IDS_MAIN_CONVERT = 2102;
inline constexpr unsigned IDS_MAIN_FILES_LABEL = 2103;
inline constexpr unsigned IDS_MAIN_EXTENSION_LABEL = 2104;
inline constexpr unsigned IDS_MAIN_REMOVE = 2105;
inline constexpr unsigned IDS_MAIN_EXIT = 2106;
inline constexpr unsigned IDS_MAIN_REMOVE_ALL = 2107;
inline constexpr unsigned IDS_MAIN_CUSTOM_LABEL = 2108;
inline constexpr unsigned IDS_ABOUT_CAPTION = 2110;
inline constexpr unsigned IDS_ABOUT_VERSION = 2111;  // {version}
inline constexpr unsigned IDS_ABOUT_OK = 2112;
inline constexpr unsigned IDS_PROGRESS_CAPTION = 2120;
inline constexpr unsigned IDS_PROGRESS_CANCEL = 2121;
