// English: the language of every system whose user speaks none of the
// program's others. Its words are longer than the Japanese ones, so the
// main window is laid out anew, with the same controls in the same order;
// the dialogs take the font of the Latin script.
#include "framework/texts.h"
#include "framework/win_app.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

constexpr LanguageText kTexts[] = {
    // The main window.
    {IDS_MAIN_CAPTION, u8"Tolvane"},
    {IDS_MAIN_SELECT_FILE, u8"Select File"},
    {IDS_MAIN_CONVERT, u8"Convert and Save"},
    {IDS_MAIN_FILES_LABEL, u8"Files to convert"},
    {IDS_MAIN_EXTENSION_LABEL, u8"Extension"},
    {IDS_MAIN_REMOVE, u8"Remove"},
    {IDS_MAIN_EXIT, u8"Exit"},
    {IDS_MAIN_REMOVE_ALL, u8"Remove All"},
    {IDS_MAIN_CUSTOM_LABEL, u8"Custom"},
    {IDS_ABOUTBOX, u8"&About Tolvane..."},
    // The about box.
    {IDS_ABOUT_CAPTION, u8"About Tolvane"},
    {IDS_ABOUT_VERSION, u8"Tolvane Version {version}"},
    {IDS_ABOUT_OK, u8"OK"},
    // The conversion.
    {IDS_SELECT_EXTENSION_OR_FILE, u8"Please select an extension or a file."},
    {IDS_CHOOSE_FOLDER, u8"Select a folder"},
    {IDS_COMPLETION, u8"The file {name} has been converted."},
    {IDS_OVERWRITE_CAPTION, u8"Overwrite"},
    {IDS_OVERWRITE_QUESTION, u8"The file {name}{ext} already exists in the folder.\nDo you want to replace it?"},
    {IDS_FILES_REFUSED, u8"The following files could not be added."},
    {IDS_FILES_REFUSED_MORE, u8"and {count} more", {.one = u8"and {count} more"}},
    // The copy's progress window.
    {IDS_PROGRESS_CAPTION, u8"Copying"},
    {IDS_PROGRESS_CANCEL, u8"Cancel"},
    {IDS_SIZE_BYTES, u8"{count} bytes", {.one = u8"{count} byte"}},
    {IDS_DECIMAL_SEPARATOR, u8"."},
    {IDS_SIZE_KB, u8"{size} KB"},
    {IDS_SIZE_MB, u8"{size} MB"},
    {IDS_SIZE_GB, u8"{size} GB"},
    {IDS_SIZE_DONE, u8"{done} of {total}"},
    {IDS_TIME_LEFT_UNKNOWN, u8"Time left: calculating..."},
    {IDS_TIME_LEFT_SECONDS, u8"Time left: about {seconds} s"},
    {IDS_TIME_LEFT_MINUTES, u8"Time left: about {minutes} min {seconds} s"},
    {IDS_TIME_LEFT_HOURS, u8"Time left: about {hours} h {minutes} min"},
    {IDS_CANCELLING, u8"Cancelling..."},
    // The framework's and the window system's own.
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, u8"Failed to start help."},
    {AFX_IDS_SYSTEM_MINIMIZE, u8"Mi&nimize"},
    {AFX_IDS_SYSTEM_CLOSE, u8"&Close"},
    {AFX_IDS_BOX_OK, u8"OK"},
    {AFX_IDS_BOX_YES, u8"&Yes"},
    {AFX_IDS_BOX_NO, u8"&No"},
    {AFX_IDS_OPEN_TITLE, u8"Open"},
    {AFX_IDS_NAME_NOT_IN_CODE_PAGE,
     u8"This name contains characters that the system's code page cannot represent, so it cannot be used."},
    {AFX_IDS_FOLDER_UNUSABLE,
     u8"The path of the following folder is too long, or the folder is not in the file system, so it cannot be used."},
    {AFX_IDS_FILE_PATH_TOO_LONG, u8"The path of the following file is too long, so it cannot be used."},
};

constexpr ControlPlace kMainControls[] = {
    {Control(IDC_FILE_LIST), 7, 22, 174, 125},
    {Control(IDC_EXT_LIST), 186, 22, 40, 97},
    {Control(IDC_SELECT_FILE), 233, 22, 64, 17},
    {Control(IDC_CONVERT), 233, 97, 64, 17},
    {Label(IDS_MAIN_FILES_LABEL), 62, 7, 66, 10},
    {Label(IDS_MAIN_EXTENSION_LABEL), 187, 7, 38, 11},
    {Control(IDC_REMOVE), 233, 47, 64, 17},
    {Control(IDC_EXIT), 233, 122, 64, 17},
    {Control(IDC_REMOVE_ALL), 233, 72, 64, 17},
    {Control(IDC_EXT_EDIT), 186, 135, 40, 13},
    {Label(IDS_MAIN_CUSTOM_LABEL), 189, 123, 34, 11},
};

constexpr DialogLayout kLayouts[] = {{IDD_MAIN, 304, 155, kMainControls}};

}  // namespace

extern const Language kLanguage_en{"en", "Latn", plural::kOneForOne, kTexts, kLayouts};
