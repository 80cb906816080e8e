# What a user does with Tolvane.exe's windows under Wine, on top of
# wine_desktop.sh: start it, press its buttons, gather files through the
# open-file dialog, pick a preset, choose a folder, answer boxes, close it.
# Windows are found by caption and by a control that only they have; a
# control by its id in the dialog template. Sourced by a test called as:
#   <test> <Tolvane.exe> <win_probe.exe> <artifact folder>
source "$(dirname "${BASH_SOURCE[0]}")/wine_desktop.sh"

program=$1
probe_exe=$2
artifacts=$3
: >"$artifacts/wine_output.log"

# The main dialog's controls.
FILE_LIST=1001 PRESETS=1002 SELECT=1003 CONVERT=1004 REMOVE=1005 EXIT=1006 REMOVE_ALL=1007 EXT_EDIT=1008
# The main dialog has the file list; a box with the program's caption has
# an OK button (the dialog has none); the overwrite question a Yes button.
MAIN="Tolvane/$FILE_LIST"
BOX="Tolvane/1"

# The language Wine and the program are started in, named by its locale
# (Wine takes its user-interface language from it), and the captions of
# the windows the test looks for in it: the program's and Wine's own.
# Japanese unless a test says otherwise, before start_wine_desktop.
use_language() {
  case $1 in
    ja)
      LANG_FOR_WINE=ja_JP.UTF-8 QUESTION="上書き/6" ABOUT="Tolvane ﾊﾞｰｼﾞｮﾝ情報/1"
      OPEN_DIALOG="開く" CHOOSER="フォルダーの参照" WARNING="拡張子またはファイルを選択してください。"
      completion_text() { echo "ファイル$1の変換が完了しました。"; }
      overwrite_text() { echo "すでにファイル$1がディレクトリ内に存在します。"$'\n'" 上書きしますか？"; }
      ;;
    en)
      LANG_FOR_WINE=en_US.UTF-8 QUESTION="Overwrite/6" ABOUT="About Tolvane/1"
      OPEN_DIALOG="Open" CHOOSER="Browse for Folder" WARNING="Please select an extension or a file."
      completion_text() { echo "The file $1 has been converted."; }
      overwrite_text() { echo "The file $1 already exists in the folder."$'\n'"Do you want to replace it?"; }
      MANUAL=Tolvane.en.html SELECT_TEXT="Select File" CONVERT_TEXT="Convert and Save"
      ;;
    zh-Hans)
      LANG_FOR_WINE=zh_CN.UTF-8 QUESTION="覆盖/6" ABOUT="关于 Tolvane/1"
      OPEN_DIALOG="打开" CHOOSER="选择文件夹" WARNING="请选择扩展名或文件。"
      completion_text() { echo "文件“$1”转换完成。"; }
      overwrite_text() { echo "该文件夹中已存在文件“$1”。"$'\n'"是否要替换它？"; }
      MANUAL=Tolvane.zh-Hans.html SELECT_TEXT="选择文件" CONVERT_TEXT="转换并保存"
      ;;
    *) fail "no language $1" ;;
  esac
}
use_language ja
# A message box's text is the static control 0xFFFF.
BOX_TEXT=65535

main=
# What Wine says about the program (it notes every drive the open-file
# dialog looks at) goes beside the screenshots, not into the test's output.
start_tolvane() {
  "${wine_command[@]}" "$program" 2>>"$artifacts/wine_output.log" &
  app_pid=$!
  await main "$MAIN"
}

# Presses the button $1 of the main dialog.
press_button() { click_control "$MAIN" "$1"; }

file_list() { probe items "$MAIN" "$FILE_LIST"; }
expect_list() {
  local listed
  listed=$(file_list) || fail "the file list cannot be read"
  [ "$listed" = "$(printf '%s\n' "$@" | sed '/^$/d')" ] || fail "the file list holds: $listed"
}

# Adds the file $1 through "ファイル選択": its Windows path typed into the
# file-name box (set by win_probe where xdotool cannot type the characters),
# then Enter. $2 names a screenshot of the dialog.
add_file() {
  local -a before
  local path dialog
  readarray -t before < <(file_list)
  path=$(windows_path "$1")
  press_button $SELECT
  await dialog "$OPEN_DIALOG"
  [ -n "${2:-}" ] && screenshot "$2"
  if [[ $path == *[![:ascii:]]* ]]; then
    probe set-text "$OPEN_DIALOG" 0x47c "$path" || fail "the file-name box cannot be set"
  else
    press ctrl+a
    type_text "$path"
  fi
  press Return
  await_gone "$dialog" "$OPEN_DIALOG"
  expect_list "${before[@]}" "$path"
}

# The preset in row $1 (0 for .txt, 1 for .doc ...), by keyboard once the
# list has the focus. Only after the last dialog has closed: a repaint of
# the main dialog refills the list and clears its selection.
select_preset() {
  click_control "$MAIN" $PRESETS
  press Home
  local i
  for ((i = 0; i < $1; i++)); do press Down; done
  preset_is() { [ "$(probe selected "$MAIN" $PRESETS)" = "$1" ]; }
  wait_for 5 preset_is "$1" || fail "preset $1 is not selected"
}

type_extension() {
  click_control "$MAIN" $EXT_EDIT
  press ctrl+a
  type_text "$1"
}

# "変換して保存" with the folder whose Windows path is $1 chosen; $2 names
# a screenshot of the chooser.
convert_into_folder() {
  local chooser
  press_button $CONVERT
  await chooser "$CHOOSER"
  probe choose-folder "$CHOOSER" "$1" || fail "the chooser did not take $1"
  [ -n "${2:-}" ] && screenshot "$2"
  click_control "$CHOOSER" 1
  await_gone "$chooser" "$CHOOSER"
}
# The same with the folder $1 of this system.
convert_into() { convert_into_folder "$(windows_path "$1")" "${2:-}"; }

# Waits for the box $1, checks its text is $2, photographs it as $4 when
# given, answers it with the keys $3 and waits for it to go.
answer_box() {
  local box
  await box "$1"
  expect_text "$1" $BOX_TEXT "$2"
  [ -n "${4:-}" ] && screenshot "$4"
  press $3
  await_gone "$box" "$1"
}
completion() { answer_box "$BOX" "$(completion_text "$1")" Return "${2:-}"; }
overwrite() { answer_box "$QUESTION" "$(overwrite_text "$1")" "$2" "${3:-}"; }
expect_warning() {
  press_button $CONVERT
  answer_box "$BOX" "$WARNING" Return "${1:-}"
}

# Opens the about box through the system menu (Alt+Space) and stores its
# handle in the variable named $1. Wine puts an entry of its own with the
# same access key into every system menu; the program's entry is the last.
open_about_box() {
  local menu
  press alt+space
  await menu "#32768"
  press End Return
  await "$1" "$ABOUT"
}

# The about box, photographed as $1, closed with Enter.
about_box() {
  local about
  open_about_box about
  screenshot "$1"
  press Return
  await_gone "$about" "$ABOUT"
}

# Tolvane has ended by itself with status 0 and left no window.
expect_ended() {
  expect_exited Tolvane.exe "$1"
  ! probe wait "$MAIN" 0 >/dev/null || fail "a main window is left after $1"
}
