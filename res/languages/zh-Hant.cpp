// Traditional Chinese (zh-Hant): Chinese as Taiwan writes it, in the Traditional
// Han script. Its words are about as wide as the Japanese ones, so the main
// window keeps the templates' layout; the dialogs take the font of the script,
// whose taller glyphs the about box gives room.
#include "framework/texts.h"
#include "framework/win_app.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

constexpr LanguageText kTexts[] = {
    // The main window.
    {IDS_MAIN_CAPTION, u8"Tolvane"},
    {IDS_MAIN_SELECT_FILE, u8"選取檔案"},
    {IDS_MAIN_CONVERT, u8"轉換並儲存"},
    {IDS_MAIN_FILES_LABEL, u8"要轉換的檔案"},
    {IDS_MAIN_EXTENSION_LABEL, u8"副檔名"},
    {IDS_MAIN_REMOVE, u8"移除"},
    {IDS_MAIN_EXIT, u8"結束"},
    {IDS_MAIN_REMOVE_ALL, u8"全部移除"},
    {IDS_MAIN_CUSTOM_LABEL, u8"自訂"},
    {IDS_ABOUTBOX, u8"關於 Tolvane(&A)..."},
    // The about box.
    {IDS_ABOUT_CAPTION, u8"關於 Tolvane"},
    {IDS_ABOUT_VERSION, u8"Tolvane 版本 {version}"},
    {IDS_ABOUT_OK, u8"確定"},
    // The conversion.
    {IDS_SELECT_EXTENSION_OR_FILE, u8"請選取副檔名或檔案。"},
    {IDS_CHOOSE_FOLDER, u8"選取資料夾"},
    {IDS_COMPLETION, u8"檔案 {name} 已轉換完成。"},
    {IDS_OVERWRITE_CAPTION, u8"覆寫"},
    {IDS_OVERWRITE_QUESTION, u8"資料夾中已經有名為 {name}{ext} 的檔案。\n您要取代它嗎？"},
    {IDS_FILES_REFUSED, u8"無法新增下列檔案。"},
    {IDS_FILES_REFUSED_MORE, u8"以及其他 {count} 個檔案"},
    // The copy's progress window.
    {IDS_PROGRESS_CAPTION, u8"正在複製"},
    {IDS_PROGRESS_CANCEL, u8"取消"},
    {IDS_SIZE_BYTES, u8"{count} 位元組"},
    {IDS_DECIMAL_SEPARATOR, u8"."},
    {IDS_SIZE_KB, u8"{size} KB"},
    {IDS_SIZE_MB, u8"{size} MB"},
    {IDS_SIZE_GB, u8"{size} GB"},
    {IDS_SIZE_DONE, u8"{done} / {total}"},
    {IDS_TIME_LEFT_UNKNOWN, u8"剩餘時間：計算中..."},
    {IDS_TIME_LEFT_SECONDS, u8"剩餘時間：約 {seconds} 秒"},
    {IDS_TIME_LEFT_MINUTES, u8"剩餘時間：約 {minutes} 分 {seconds} 秒"},
    {IDS_TIME_LEFT_HOURS, u8"剩餘時間：約 {hours} 小時 {minutes} 分"},
    {IDS_CANCELLING, u8"正在取消..."},
    // The framework's and the window system's own.
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, u8"無法啟動說明。"},
    {AFX_IDS_SYSTEM_MINIMIZE, u8"最小化(&N)"},
    {AFX_IDS_SYSTEM_CLOSE, u8"關閉(&C)"},
    {AFX_IDS_BOX_OK, u8"確定"},
    {AFX_IDS_BOX_YES, u8"是(&Y)"},
    {AFX_IDS_BOX_NO, u8"否(&N)"},
    {AFX_IDS_OPEN_TITLE, u8"開啟"},
    {AFX_IDS_NAME_NOT_IN_CODE_PAGE, u8"此名稱包含系統字碼頁無法表示的字元，因此無法使用。"},
    {AFX_IDS_FOLDER_UNUSABLE, u8"下列資料夾的路徑太長，或不在檔案系統中，因此無法使用。"},
    {AFX_IDS_FILE_PATH_TOO_LONG, u8"下列檔案的路徑太長，因此無法使用。"},
};

// The script's glyphs stand taller than the Japanese face's: the about
// box's two lines get the room they need.
constexpr ControlPlace kAboutControls[] = {
    {Icon(IDI_MAIN), 11, 17, 20, 20},
    {Label(IDS_ABOUT_VERSION), 40, 8, 119, 10},
    {Label(IDN_ABOUT_COPYRIGHT), 40, 22, 119, 10},
    {Control(IDOK), 127, 35, 50, 14},
};

constexpr DialogLayout kLayouts[] = {{IDD_ABOUTBOX, 186, 55, kAboutControls}};

}  // namespace

extern const Language kLanguage_zh_Hant{"zh-Hant", "Hant", plural::kOtherOnly, kTexts, kLayouts};
