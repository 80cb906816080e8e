// German (de): Latin script, in the dialog font of the Latin script. Its
// words are longer than the English ones, so the main window takes the
// English layout with a wider extension column and wider buttons, the
// controls in the same places relative to each other.
#include "framework/texts.h"
#include "framework/win_app.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

constexpr LanguageText kTexts[] = {
    // The main window.
    {IDS_MAIN_CAPTION, u8"Tolvane"},
    {IDS_MAIN_SELECT_FILE, u8"Datei auswählen"},
    {IDS_MAIN_CONVERT, u8"Umwandeln und speichern"},
    {IDS_MAIN_FILES_LABEL, u8"Dateien zum Umwandeln"},
    {IDS_MAIN_EXTENSION_LABEL, u8"Erweiterung"},
    {IDS_MAIN_REMOVE, u8"Entfernen"},
    {IDS_MAIN_EXIT, u8"Beenden"},
    {IDS_MAIN_REMOVE_ALL, u8"Alle entfernen"},
    {IDS_MAIN_CUSTOM_LABEL, u8"Eigene"},
    {IDS_ABOUTBOX, u8"&Info über Tolvane..."},
    // The about box.
    {IDS_ABOUT_CAPTION, u8"Info über Tolvane"},
    {IDS_ABOUT_VERSION, u8"Tolvane Version {version}"},
    {IDS_ABOUT_OK, u8"OK"},
    // The conversion.
    {IDS_SELECT_EXTENSION_OR_FILE, u8"Bitte wählen Sie eine Erweiterung oder eine Datei aus."},
    {IDS_CHOOSE_FOLDER, u8"Ordner auswählen"},
    {IDS_COMPLETION, u8"Die Datei {name} wurde umgewandelt."},
    {IDS_OVERWRITE_CAPTION, u8"Überschreiben"},
    {IDS_OVERWRITE_QUESTION, u8"Die Datei {name}{ext} ist im Ordner bereits vorhanden.\nMöchten Sie sie ersetzen?"},
    {IDS_FILES_REFUSED, u8"Die folgenden Dateien konnten nicht hinzugefügt werden."},
    {IDS_FILES_REFUSED_MORE, u8"und {count} weitere Dateien", {.one = u8"und {count} weitere Datei"}},
    // The copy's progress window.
    {IDS_PROGRESS_CAPTION, u8"Kopiervorgang"},
    {IDS_PROGRESS_CANCEL, u8"Abbrechen"},
    {IDS_SIZE_BYTES, u8"{count} Bytes", {.one = u8"{count} Byte"}},
    {IDS_DECIMAL_SEPARATOR, u8","},
    {IDS_SIZE_KB, u8"{size} KB"},
    {IDS_SIZE_MB, u8"{size} MB"},
    {IDS_SIZE_GB, u8"{size} GB"},
    {IDS_SIZE_DONE, u8"{done} von {total}"},
    {IDS_TIME_LEFT_UNKNOWN, u8"Verbleibende Zeit: wird berechnet..."},
    {IDS_TIME_LEFT_SECONDS, u8"Verbleibende Zeit: etwa {seconds} s"},
    {IDS_TIME_LEFT_MINUTES, u8"Verbleibende Zeit: etwa {minutes} min {seconds} s"},
    {IDS_TIME_LEFT_HOURS, u8"Verbleibende Zeit: etwa {hours} h {minutes} min"},
    {IDS_CANCELLING, u8"Wird abgebrochen..."},
    // The framework's and the window system's own.
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, u8"Fehler beim Starten der Hilfe."},
    {AFX_IDS_SYSTEM_MINIMIZE, u8"Mi&nimieren"},
    {AFX_IDS_SYSTEM_CLOSE, u8"&Schließen"},
    {AFX_IDS_BOX_OK, u8"OK"},
    {AFX_IDS_BOX_YES, u8"&Ja"},
    {AFX_IDS_BOX_NO, u8"&Nein"},
    {AFX_IDS_OPEN_TITLE, u8"Öffnen"},
    {AFX_IDS_NAME_NOT_IN_CODE_PAGE,
     u8"Dieser Name kann nicht verwendet werden, da er Zeichen enthält, die die Codepage des Systems nicht darstellen kann."},
    {AFX_IDS_FOLDER_UNUSABLE,
     u8"Der folgende Ordner kann nicht verwendet werden, da sein Pfad zu lang ist oder er nicht im Dateisystem liegt."},
    {AFX_IDS_FILE_PATH_TOO_LONG, u8"Die folgende Datei kann nicht verwendet werden, da ihr Pfad zu lang ist."},
};

// "Erweiterung" needs a wider extension column than "Extension", and
// "Umwandeln und speichern" wider buttons than "Convert and Save".
constexpr ControlPlace kMainControls[] = {
    {Control(IDC_FILE_LIST), 7, 22, 174, 125},
    {Control(IDC_EXT_LIST), 186, 22, 46, 97},
    {Control(IDC_SELECT_FILE), 239, 22, 100, 17},
    {Control(IDC_CONVERT), 239, 97, 100, 17},
    {Label(IDS_MAIN_FILES_LABEL), 51, 7, 86, 10},
    {Label(IDS_MAIN_EXTENSION_LABEL), 187, 7, 44, 11},
    {Control(IDC_REMOVE), 239, 47, 100, 17},
    {Control(IDC_EXIT), 239, 122, 100, 17},
    {Control(IDC_REMOVE_ALL), 239, 72, 100, 17},
    {Control(IDC_EXT_EDIT), 186, 135, 46, 13},
    {Label(IDS_MAIN_CUSTOM_LABEL), 196, 123, 26, 11},
};

constexpr DialogLayout kLayouts[] = {{IDD_MAIN, 346, 155, kMainControls}};

}  // namespace

extern const Language kLanguage_de{"de", "Latn", plural::kOneForOne, kTexts, kLayouts};
