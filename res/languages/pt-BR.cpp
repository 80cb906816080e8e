// Brazilian Portuguese (pt-BR): in the font of the Latin script. Its words
// are longer than the English ones, so the main window takes English's
// layout with wider buttons (80 units) and a wider dialog to hold them.
#include "framework/texts.h"
#include "framework/win_app.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

// Two entries, the overflow count and the byte count, carry .one and .many forms beside their
// default text. CountedStringById passes the count to Text, which picks among them by the plural
// rule given below, so every form must keep the same {count} place. The comma goes between a
// size's whole units and its fraction.
constexpr LanguageText kTexts[] = {
    // The main window.
    {IDS_MAIN_CAPTION, u8"Tolvane"},
    {IDS_MAIN_SELECT_FILE, u8"Selecionar arquivo"},
    {IDS_MAIN_CONVERT, u8"Converter e salvar"},
    {IDS_MAIN_FILES_LABEL, u8"Arquivos a converter"},
    {IDS_MAIN_EXTENSION_LABEL, u8"Extensão"},
    {IDS_MAIN_REMOVE, u8"Remover"},
    {IDS_MAIN_EXIT, u8"Sair"},
    {IDS_MAIN_REMOVE_ALL, u8"Remover tudo"},
    {IDS_MAIN_CUSTOM_LABEL, u8"Outra"},
    {IDS_ABOUTBOX, u8"&Sobre o Tolvane..."},
    // The about box.
    {IDS_ABOUT_CAPTION, u8"Sobre o Tolvane"},
    {IDS_ABOUT_VERSION, u8"Tolvane versão {version}"},
    {IDS_ABOUT_OK, u8"OK"},
    // The conversion.
    {IDS_SELECT_EXTENSION_OR_FILE, u8"Selecione uma extensão ou um arquivo."},
    {IDS_CHOOSE_FOLDER, u8"Selecione uma pasta"},
    {IDS_COMPLETION, u8"O arquivo {name} foi convertido."},
    {IDS_OVERWRITE_CAPTION, u8"Substituir"},
    {IDS_OVERWRITE_QUESTION, u8"O arquivo {name}{ext} já existe na pasta.\nDeseja substituí-lo?"},
    {IDS_FILES_REFUSED, u8"Não foi possível adicionar os seguintes arquivos."},
    {IDS_FILES_REFUSED_MORE, u8"e mais {count} arquivos",
     {.one = u8"e mais {count} arquivo", .many = u8"e mais {count} de arquivos"}},
    // The copy's progress window.
    {IDS_PROGRESS_CAPTION, u8"Copiando"},
    {IDS_PROGRESS_CANCEL, u8"Cancelar"},
    {IDS_SIZE_BYTES, u8"{count} bytes", {.one = u8"{count} byte", .many = u8"{count} de bytes"}},
    {IDS_DECIMAL_SEPARATOR, u8","},
    {IDS_SIZE_KB, u8"{size} KB"},
    {IDS_SIZE_MB, u8"{size} MB"},
    {IDS_SIZE_GB, u8"{size} GB"},
    {IDS_SIZE_DONE, u8"{done} de {total}"},
    {IDS_TIME_LEFT_UNKNOWN, u8"Tempo restante: calculando..."},
    {IDS_TIME_LEFT_SECONDS, u8"Tempo restante: cerca de {seconds} s"},
    {IDS_TIME_LEFT_MINUTES, u8"Tempo restante: cerca de {minutes} min {seconds} s"},
    {IDS_TIME_LEFT_HOURS, u8"Tempo restante: cerca de {hours} h {minutes} min"},
    {IDS_CANCELLING, u8"Cancelando..."},
    // The framework's and the window system's own.
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, u8"Falha ao iniciar a ajuda."},
    {AFX_IDS_SYSTEM_MINIMIZE, u8"Mi&nimizar"},
    {AFX_IDS_SYSTEM_CLOSE, u8"&Fechar"},
    {AFX_IDS_BOX_OK, u8"OK"},
    {AFX_IDS_BOX_YES, u8"&Sim"},
    {AFX_IDS_BOX_NO, u8"&Não"},
    {AFX_IDS_OPEN_TITLE, u8"Abrir"},
    {AFX_IDS_NAME_NOT_IN_CODE_PAGE,
     u8"Este nome contém caracteres que a página de código do sistema não consegue representar, por isso ele não pode ser usado."},
    {AFX_IDS_FOLDER_UNUSABLE,
     u8"O caminho da pasta a seguir é longo demais ou a pasta não está no sistema de arquivos, por isso ela não pode ser usada."},
    {AFX_IDS_FILE_PATH_TOO_LONG, u8"O caminho do arquivo a seguir é longo demais, por isso ele não pode ser usado."},
};

// PlaceOf matches each template item's key against these entries, so each key must be the one
// KeyOf gives: Control(id) for an item with an id, Label(text id) for an unnamed static. An item
// no entry matches keeps the template's place. The extension list widens from 33 to 40, and the
// buttons move from 226 to 233 and widen from 46 to 80, ending at 313. Each label stays centred
// over its box, e.g. the files label at 52 + 84 / 2 = 94, the middle of the list's 7 to 181.
constexpr ControlPlace kMainControls[] = {
    {Control(IDC_FILE_LIST), 7, 22, 174, 125},
    {Control(IDC_EXT_LIST), 186, 22, 40, 97},
    {Control(IDC_SELECT_FILE), 233, 22, 80, 17},
    {Control(IDC_CONVERT), 233, 97, 80, 17},
    {Label(IDS_MAIN_FILES_LABEL), 52, 7, 84, 10},
    {Label(IDS_MAIN_EXTENSION_LABEL), 187, 7, 38, 11},
    {Control(IDC_REMOVE), 233, 47, 80, 17},
    {Control(IDC_EXIT), 233, 122, 80, 17},
    {Control(IDC_REMOVE_ALL), 233, 72, 80, 17},
    {Control(IDC_EXT_EDIT), 186, 135, 40, 13},
    {Label(IDS_MAIN_CUSTOM_LABEL), 189, 123, 34, 11},
};

// Only the main window gets a layout. Its 320 by 155 replaces the template's 279 by 155, leaving a
// 7-unit margin past the buttons' edge at 313, as the file list has on its left.
constexpr DialogLayout kLayouts[] = {{IDD_MAIN, 320, 155, kMainControls}};

}  // namespace

// "Latn" picks the Latin script's dialog font, and the plural rule decides which counted form Text
// returns.
extern const Language kLanguage_pt_BR{"pt-BR", "Latn", plural::kOneBelowTwoManyForMillions, kTexts, kLayouts};
