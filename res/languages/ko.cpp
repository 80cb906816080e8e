// Korean (ko): written in Hangul, in the font of the Korean script. Its words
// take no more room than the Japanese ones, so the main window keeps the
// template's layout; the about box gives its taller glyphs room.
#include "framework/texts.h"
#include "framework/win_app.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

constexpr LanguageText kTexts[] = {
    // The main window.
    {IDS_MAIN_CAPTION, u8"Tolvane"},
    {IDS_MAIN_SELECT_FILE, u8"파일 선택"},
    {IDS_MAIN_CONVERT, u8"변환 후 저장"},
    {IDS_MAIN_FILES_LABEL, u8"변환할 파일"},
    {IDS_MAIN_EXTENSION_LABEL, u8"확장명"},
    {IDS_MAIN_REMOVE, u8"제거"},
    {IDS_MAIN_EXIT, u8"종료"},
    {IDS_MAIN_REMOVE_ALL, u8"모두 제거"},
    {IDS_MAIN_CUSTOM_LABEL, u8"지정"},
    {IDS_ABOUTBOX, u8"Tolvane 정보(&A)..."},
    // The about box.
    {IDS_ABOUT_CAPTION, u8"Tolvane 정보"},
    {IDS_ABOUT_VERSION, u8"Tolvane 버전 {version}"},
    {IDS_ABOUT_OK, u8"확인"},
    // The conversion.
    {IDS_SELECT_EXTENSION_OR_FILE, u8"확장명 또는 파일을 선택하세요."},
    {IDS_CHOOSE_FOLDER, u8"폴더 선택"},
    {IDS_COMPLETION, u8"{name} 파일을 변환했습니다."},
    {IDS_OVERWRITE_CAPTION, u8"덮어쓰기"},
    {IDS_OVERWRITE_QUESTION, u8"{name}{ext} 파일이 폴더에 이미 있습니다.\n바꾸시겠습니까?"},
    {IDS_FILES_REFUSED, u8"다음 파일을 추가하지 못했습니다."},
    {IDS_FILES_REFUSED_MORE, u8"외 {count}개"},
    // The copy's progress window.
    {IDS_PROGRESS_CAPTION, u8"복사 중"},
    {IDS_PROGRESS_CANCEL, u8"취소"},
    {IDS_SIZE_BYTES, u8"{count}바이트"},
    {IDS_DECIMAL_SEPARATOR, u8"."},
    {IDS_SIZE_KB, u8"{size} KB"},
    {IDS_SIZE_MB, u8"{size} MB"},
    {IDS_SIZE_GB, u8"{size} GB"},
    {IDS_SIZE_DONE, u8"{total} 중 {done}"},
    {IDS_TIME_LEFT_UNKNOWN, u8"남은 시간: 계산하는 중..."},
    {IDS_TIME_LEFT_SECONDS, u8"남은 시간: 약 {seconds}초"},
    {IDS_TIME_LEFT_MINUTES, u8"남은 시간: 약 {minutes}분 {seconds}초"},
    {IDS_TIME_LEFT_HOURS, u8"남은 시간: 약 {hours}시간 {minutes}분"},
    {IDS_CANCELLING, u8"취소하는 중..."},
    // The framework's and the window system's own.
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, u8"도움말을 시작하지 못했습니다."},
    {AFX_IDS_SYSTEM_MINIMIZE, u8"최소화(&N)"},
    {AFX_IDS_SYSTEM_CLOSE, u8"닫기(&C)"},
    {AFX_IDS_BOX_OK, u8"확인"},
    {AFX_IDS_BOX_YES, u8"예(&Y)"},
    {AFX_IDS_BOX_NO, u8"아니요(&N)"},
    {AFX_IDS_OPEN_TITLE, u8"열기"},
    {AFX_IDS_NAME_NOT_IN_CODE_PAGE, u8"이 이름에는 시스템의 코드 페이지로 나타낼 수 없는 문자가 들어 있어 사용할 수 없습니다."},
    {AFX_IDS_FOLDER_UNUSABLE,
     u8"다음 폴더는 경로가 너무 길거나 파일 시스템에 있는 폴더가 아니므로 사용할 수 없습니다."},
    {AFX_IDS_FILE_PATH_TOO_LONG, u8"다음 파일은 경로가 너무 길어 사용할 수 없습니다."},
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

extern const Language kLanguage_ko{"ko", "Kore", plural::kOtherOnly, kTexts, kLayouts};
