// Simplified Chinese (zh-Hans): Chinese as mainland China writes it, in the
// Simplified Han characters (Noto Sans CJK SC). Its words are as wide as the
// Japanese ones, so the main window keeps the templates' layout, save the
// "Custom" label: three characters here against two, it is made wider and
// stays centred over its box. The about box gives the script's taller
// glyphs room.
#include "framework/texts.h"
#include "framework/win_app.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

constexpr LanguageText kTexts[] = {
    // The main window.
    {IDS_MAIN_CAPTION, u8"Tolvane"},
    {IDS_MAIN_SELECT_FILE, u8"选择文件"},
    {IDS_MAIN_CONVERT, u8"转换并保存"},
    {IDS_MAIN_FILES_LABEL, u8"待转换文件"},
    {IDS_MAIN_EXTENSION_LABEL, u8"扩展名"},
    {IDS_MAIN_REMOVE, u8"移除"},
    {IDS_MAIN_EXIT, u8"退出"},
    {IDS_MAIN_REMOVE_ALL, u8"全部移除"},
    {IDS_MAIN_CUSTOM_LABEL, u8"自定义"},
    {IDS_ABOUTBOX, u8"关于 Tolvane(&A)..."},
    // The about box.
    {IDS_ABOUT_CAPTION, u8"关于 Tolvane"},
    {IDS_ABOUT_VERSION, u8"Tolvane 版本 {version}"},
    {IDS_ABOUT_OK, u8"确定"},
    // The conversion.
    {IDS_SELECT_EXTENSION_OR_FILE, u8"请选择扩展名或文件。"},
    {IDS_CHOOSE_FOLDER, u8"选择文件夹"},
    {IDS_COMPLETION, u8"文件“{name}”转换完成。"},
    {IDS_OVERWRITE_CAPTION, u8"覆盖"},
    {IDS_OVERWRITE_QUESTION, u8"该文件夹中已存在文件“{name}{ext}”。\n是否要替换它？"},
    {IDS_FILES_REFUSED, u8"无法添加以下文件。"},
    {IDS_FILES_REFUSED_MORE, u8"另有 {count} 个文件"},
    // The copy's progress window.
    {IDS_PROGRESS_CAPTION, u8"正在复制"},
    {IDS_PROGRESS_CANCEL, u8"取消"},
    {IDS_SIZE_BYTES, u8"{count} 字节"},
    {IDS_DECIMAL_SEPARATOR, u8"."},
    {IDS_SIZE_KB, u8"{size} KB"},
    {IDS_SIZE_MB, u8"{size} MB"},
    {IDS_SIZE_GB, u8"{size} GB"},
    {IDS_SIZE_DONE, u8"{done} / {total}"},
    {IDS_TIME_LEFT_UNKNOWN, u8"剩余时间：正在计算..."},
    {IDS_TIME_LEFT_SECONDS, u8"剩余时间：约 {seconds} 秒"},
    {IDS_TIME_LEFT_MINUTES, u8"剩余时间：约 {minutes} 分 {seconds} 秒"},
    {IDS_TIME_LEFT_HOURS, u8"剩余时间：约 {hours} 小时 {minutes} 分钟"},
    {IDS_CANCELLING, u8"正在取消..."},
    // The framework's and the window system's own.
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, u8"未能启动帮助。"},
    {AFX_IDS_SYSTEM_MINIMIZE, u8"最小化(&N)"},
    {AFX_IDS_SYSTEM_CLOSE, u8"关闭(&C)"},
    {AFX_IDS_BOX_OK, u8"确定"},
    {AFX_IDS_BOX_YES, u8"是(&Y)"},
    {AFX_IDS_BOX_NO, u8"否(&N)"},
    {AFX_IDS_OPEN_TITLE, u8"打开"},
    {AFX_IDS_NAME_NOT_IN_CODE_PAGE, u8"此名称包含系统代码页无法表示的字符，因此无法使用。"},
    {AFX_IDS_FOLDER_UNUSABLE, u8"以下文件夹的路径太长，或者该文件夹不在文件系统中，因此无法使用。"},
    {AFX_IDS_FILE_PATH_TOO_LONG, u8"以下文件的路径太长，因此无法使用。"},
};

// The templates' places, with the "Custom" label 25 wide instead of 15.
constexpr ControlPlace kMainControls[] = {
    {Control(IDC_FILE_LIST), 7, 22, 174, 125},
    {Control(IDC_EXT_LIST), 186, 22, 33, 97},
    {Control(IDC_SELECT_FILE), 226, 22, 46, 17},
    {Control(IDC_CONVERT), 226, 97, 46, 17},
    {Label(IDS_MAIN_FILES_LABEL), 71, 7, 48, 10},
    {Label(IDS_MAIN_EXTENSION_LABEL), 189, 7, 23, 11},
    {Control(IDC_REMOVE), 226, 47, 46, 17},
    {Control(IDC_EXIT), 226, 122, 46, 17},
    {Control(IDC_REMOVE_ALL), 226, 72, 46, 17},
    {Control(IDC_EXT_EDIT), 186, 135, 33, 13},
    {Label(IDS_MAIN_CUSTOM_LABEL), 192, 123, 25, 11},
};

// The script's glyphs stand taller than the Japanese face's: the about
// box's two lines get the room they need.
constexpr ControlPlace kAboutControls[] = {
    {Icon(IDI_MAIN), 11, 17, 20, 20},
    {Label(IDS_ABOUT_VERSION), 40, 8, 119, 10},
    {Label(IDN_ABOUT_COPYRIGHT), 40, 22, 119, 10},
    {Control(IDOK), 127, 35, 50, 14},
};

constexpr DialogLayout kLayouts[] = {{IDD_ABOUTBOX, 186, 55, kAboutControls}, {IDD_MAIN, 279, 155, kMainControls}};

}  // namespace

extern const Language kLanguage_zh_Hans{"zh-Hans", "Hans", plural::kOtherOnly, kTexts, kLayouts};
