// Japanese: the program's first language. Its dialogs keep the templates'
// own layout, in the font of the Japanese script.
#include "framework/texts.h"
#include "framework/win_app.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

// Each entry pairs a string id from res/resource.h with its UTF-8 text. The words in braces are
// places the program fills in, so their names must stay as resource.h lists them for each id.
// {version} is filled once, when the resources are built, and the about box shows that line with
// SS_NOPREFIX, so an ampersand in it would show as itself. Elsewhere "(&A)" marks the access key,
// as in the window system's menus and buttons. No entry carries extra counted forms.
constexpr LanguageText kTexts[] = {
    // The main window.
    {IDS_MAIN_CAPTION, u8"Tolvane"},
    {IDS_MAIN_SELECT_FILE, u8"ファイル選択"},
    {IDS_MAIN_CONVERT, u8"変換して保存"},
    {IDS_MAIN_FILES_LABEL, u8"変換ファイル"},
    {IDS_MAIN_EXTENSION_LABEL, u8"拡張子"},
    {IDS_MAIN_REMOVE, u8"取り消し"},
    {IDS_MAIN_EXIT, u8"終了"},
    {IDS_MAIN_REMOVE_ALL, u8"全て取り消し"},
    {IDS_MAIN_CUSTOM_LABEL, u8"指定"},
    {IDS_ABOUTBOX, u8"Tolvane のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    // The about box.
    {IDS_ABOUT_CAPTION, u8"Tolvane ﾊﾞｰｼﾞｮﾝ情報"},
    {IDS_ABOUT_VERSION, u8"Tolvane Ver {version}"},
    {IDS_ABOUT_OK, u8"OK"},
    // The conversion.
    {IDS_SELECT_EXTENSION_OR_FILE, u8"拡張子またはファイルを選択してください。"},
    {IDS_CHOOSE_FOLDER, u8"フォルダの選択"},
    {IDS_COMPLETION, u8"ファイル{name}の変換が完了しました。"},
    {IDS_OVERWRITE_CAPTION, u8"上書き"},
    {IDS_OVERWRITE_QUESTION, u8"すでにファイル{name}{ext}がディレクトリ内に存在します。\n 上書きしますか？"},
    {IDS_FILES_REFUSED, u8"次のファイルは追加できませんでした。"},
    {IDS_FILES_REFUSED_MORE, u8"ほか {count} 件"},
    // The copy's progress window.
    {IDS_PROGRESS_CAPTION, u8"コピー中"},
    {IDS_PROGRESS_CANCEL, u8"キャンセル"},
    {IDS_SIZE_BYTES, u8"{count} バイト"},
    {IDS_DECIMAL_SEPARATOR, u8"."},
    {IDS_SIZE_KB, u8"{size} KB"},
    {IDS_SIZE_MB, u8"{size} MB"},
    {IDS_SIZE_GB, u8"{size} GB"},
    {IDS_SIZE_DONE, u8"{done} / {total}"},
    {IDS_TIME_LEFT_UNKNOWN, u8"残り時間: 計算中..."},
    {IDS_TIME_LEFT_SECONDS, u8"残り時間: 約 {seconds} 秒"},
    {IDS_TIME_LEFT_MINUTES, u8"残り時間: 約 {minutes} 分 {seconds} 秒"},
    {IDS_TIME_LEFT_HOURS, u8"残り時間: 約 {hours} 時間 {minutes} 分"},
    {IDS_CANCELLING, u8"キャンセルしています..."},
    // The framework's and the window system's own.
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, u8"ﾍﾙﾌﾟの起動に失敗しました。"},
    {AFX_IDS_SYSTEM_MINIMIZE, u8"最小化(&N)"},
    {AFX_IDS_SYSTEM_CLOSE, u8"閉じる(&C)"},
    {AFX_IDS_BOX_OK, u8"OK"},
    {AFX_IDS_BOX_YES, u8"はい(&Y)"},
    {AFX_IDS_BOX_NO, u8"いいえ(&N)"},
    {AFX_IDS_OPEN_TITLE, u8"開く"},
    {AFX_IDS_NAME_NOT_IN_CODE_PAGE, u8"この名前には、このシステムの文字コードで表せない文字が含まれているため、使えません。"},
    {AFX_IDS_FOLDER_UNUSABLE, u8"次のフォルダは、パスが長すぎるか、ファイルシステム上の場所ではないため、使えません。"},
    {AFX_IDS_FILE_PATH_TOO_LONG, u8"次のファイルは、パスが長すぎるため、使えません。"},
};

}  // namespace

// extern gives the object external linkage, which a namespace-scope const would otherwise lack, so
// other files can name it. With the empty layout list, every dialog keeps the templates' sizes and
// places. "Jpan" picks the dialogs' font through ScriptFontOf.
extern const Language kLanguage_ja{"ja", "Jpan", plural::kOtherOnly, kTexts, {}};
