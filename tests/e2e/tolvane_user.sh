# What a user does with Tolvane's windows, on top of lib.sh: start it, press
# its buttons, gather files through the open-file dialog, pick a preset,
# choose a folder, answer boxes. Positions are the main dialog's template in
# dialog units (279 x 155 in Japanese), scaled by the window's client size.
# Sourced by a test called as: <test> <Tolvane> <artifact folder>.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

program=$1
artifacts=$2
main=

# The language the program is started in, named by its locale, and what the
# test then expects of the windows: the titles of the dialogs and boxes it
# looks for, and the main window's width and its buttons' and typed
# extension's centres, in dialog units. Japanese unless a test says
# otherwise.
use_language() {
  case $1 in
    ja)
      tolvane_locale=ja_JP.UTF-8 DIALOG_WIDTH=279 BUTTON_X=249 EDIT_X=202
      OPEN_TITLE='^開く$' CHOOSER_TITLE='^フォルダの選択$' QUESTION_TITLE='^上書き$' PROGRESS_TITLE='^コピー中$'
      ;;
    en)
      tolvane_locale=en_US.UTF-8 DIALOG_WIDTH=304 BUTTON_X=265 EDIT_X=206
      OPEN_TITLE='^Open$' CHOOSER_TITLE='^Select a folder$' QUESTION_TITLE='^Overwrite$' PROGRESS_TITLE='^Copying$'
      MANUAL=Tolvane.en.html FILES_LABEL="Files to convert" EXTENSION_LABEL=Extension CUSTOM_LABEL=Custom
      SELECT_TEXT="Select File" CONVERT_TEXT="Convert and Save" REMOVE_TEXT=Remove EXIT_TEXT=Exit
      REMOVE_ALL_TEXT="Remove All"
      completion_text() { echo "The file $1 has been converted."; }
      # As a pattern: the question mark is the text's own.
      overwrite_text() { echo "The file $1 already exists in the folder."$'\n''Do you want to replace it\?'; }
      ;;
    zh-Hans)
      tolvane_locale=zh_CN.UTF-8 DIALOG_WIDTH=279 BUTTON_X=249 EDIT_X=202
      OPEN_TITLE='^打开$' CHOOSER_TITLE='^选择文件夹$' QUESTION_TITLE='^覆盖$' PROGRESS_TITLE='^正在复制$'
      MANUAL=Tolvane.zh-Hans.html FILES_LABEL="待转换文件" EXTENSION_LABEL="扩展名" CUSTOM_LABEL="自定义"
      SELECT_TEXT="选择文件" CONVERT_TEXT="转换并保存" REMOVE_TEXT="移除" EXIT_TEXT="退出" REMOVE_ALL_TEXT="全部移除"
      completion_text() { echo "文件“$1”转换完成。"; }
      overwrite_text() { echo "该文件夹中已存在文件“$1”。"$'\n'"是否要替换它？"; }
      ;;
    *) fail "no language $1" ;;
  esac
}
use_language ja

# Starts Tolvane with the words $@ on its command line, in a home folder of
# its own that must still be empty when it has quit: the program keeps
# nothing between starts.
launch_tolvane() {
  app_home="$e2e_tmp/app_home"
  mkdir -p "$app_home"
  HOME="$app_home" XDG_CONFIG_HOME="$app_home/.config" XDG_CACHE_HOME="$app_home/.cache" \
    XDG_DATA_HOME="$app_home/.local/share" XDG_STATE_HOME="$app_home/.local/state" \
    LC_ALL=$tolvane_locale LANGUAGE= QT_QPA_PLATFORM=xcb "$program" "$@" &
  app_pid=$!
}
start_tolvane() {
  launch_tolvane "$@"
  await_window main '^Tolvane$'
  read_geometry "$main"
  note_presets_as_drawn
}

# The preset list inside its frame, as "WxH+X+Y" in the main window.
presets_area() {
  echo "$((29 * WIDTH / DIALOG_WIDTH))x$((95 * HEIGHT / 155))+$((188 * WIDTH / DIALOG_WIDTH))+$((23 * HEIGHT / 155))"
}
presets_image() { import -window "$main" -crop "$(presets_area)" +repage -depth 8 rgb:- 2>/dev/null | md5sum; }

# The presets as the first paint of the window shows them: on white, with
# text, nothing selected. Before that paint the window shows what lay under
# it, the black root window.
presets_freshly_drawn() {
  local shot="$e2e_tmp/presets.png" white text blue
  import -window "$main" -crop "$(presets_area)" +repage "$shot" 2>/dev/null || return 1
  read -r white text <<<"$(convert "$shot" -format '%[fx:mean>0.8] %[fx:minima<0.4]' info:)"
  blue=$(convert "$shot" -fx 'b-r' -format '%[fx:int(255*maxima)]' info:)
  [ "$white" = 1 ] && [ "$text" = 1 ] && [ "$blue" -le 80 ]
}
note_presets_as_drawn() {
  wait_for 10 presets_freshly_drawn || fail "the main window did not draw its presets"
  presets_unselected=$(presets_image)
}

# Clicks in the main dialog at dialog units ($1, $2), plus $3 pixels down.
click_du() {
  click_in "$main" $(($1 * WIDTH / DIALOG_WIDTH)) $(($2 * HEIGHT / 155 + ${3:-0}))
}

# The buttons' centres, from the template.
press_button() {
  case $1 in
    select) click_du $BUTTON_X 30 ;;
    remove) click_du $BUTTON_X 55 ;;
    convert) click_du $BUTTON_X 105 ;;
    exit) click_du $BUTTON_X 130 ;;
    *) fail "no button $1" ;;
  esac
}

# The window manager's frames on the screen, less its own window named after
# it. A window that closes goes first, its frame after it, when the window
# manager has seen it go; only then is the main window under it uncovered
# and told to paint, which refills the presets. Input sent from then on
# reaches the program after that news.
frames() {
  local id info
  for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'IsViewable' <<<"$info" && ! grep -q '"Openbox"' <<<"$info" && echo "$id"
  done
}
only_one_frame() { [ "$(frames | wc -l)" -eq 1 ]; }

# The main window is back once it has been drawn anew: a box or dialog that
# closes leaves its own picture on the screen, and the window manager gives
# the main window the focus, before the program has taken up the main window
# again. Until it has, the main window is still disabled (a click on it is
# lost) and still has to refill its presets (a preset picked now is cleared
# by that repaint), and what a test reads from the screen there is the
# closed dialog. The repaint after a box or dialog refills the presets, so
# they then look exactly as at the first paint.
back_at_main() {
  wait_for 10 no_other_window || fail "a box or dialog stayed up"
  wait_for 10 only_one_frame || fail "the frame of a closed box or dialog stayed on the screen"
  wait_for 5 focused "$main" || fail "the main window did not get the focus back"
  presets_as_at_start() { [ "$(presets_image)" = "$presets_unselected" ]; }
  wait_for 10 presets_as_at_start || fail "the main window was not drawn anew after the box or dialog closed"
}
no_other_window() { ! has_other_window . "$main"; }

gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# Types $2 into the file-name box of the dialog titled $1 and confirms. Tab
# first: it closes the completion list if one is up, so Enter always
# reaches the dialog's default button and never only the list.
fill_name_and_confirm() {
  local dialog
  await_window dialog "$1" "$main"
  [ -n "${3:-}" ] && screenshot "$3"
  press ctrl+a
  type_text "$2"
  press Tab Return
  wait_for 10 gone "$dialog" || fail "the dialog '$1' did not close"
}

# Adds a file through "ファイル選択"; $2 names a screenshot of the dialog.
add_file() {
  press_button select
  fill_name_and_confirm "$OPEN_TITLE" "$1" "${2:-}"
  back_at_main
}

# Chooses the folder $1 in the folder chooser that "変換して保存" opened.
choose_folder() { fill_name_and_confirm "$CHOOSER_TITLE" "$1" "${2:-}"; }
# "変換して保存" with the folder $1 chosen; $2 names a screenshot of the chooser.
convert_into() {
  press_button convert
  choose_folder "$1" "${2:-}"
}

# The preset in row $1 (0 for .txt, 1 for .doc ...): a click on the top row,
# then the arrow keys. Only after the last dialog has closed: an expose of
# the main window refills the list and clears its selection.
select_preset() {
  click_du 195 22 8
  local i
  for ((i = 0; i < $1; i++)); do press Down; done
  wait_for 5 preset_highlighted || fail "no preset shows as selected"
}

# Whether a row of the preset list shows the selection's colour (blue).
preset_highlighted() {
  local x=$((188 * WIDTH / DIALOG_WIDTH)) y=$((23 * HEIGHT / 155)) w=$((26 * WIDTH / DIALOG_WIDTH)) h=$((95 * HEIGHT / 155))
  [ "$(import -window "$main" png:- | convert - -crop "${w}x${h}+${x}+${y}" -fx 'b-r' -format '%[fx:int(255*maxima)]' info:)" -gt 80 ]
}

# Waits for a box titled $1 over the main window, photographs it as $3 when
# given, answers it with the keys $2 and waits for it to go.
answer_box() {
  local box
  await_window box "$1" "$main"
  [ -n "${3:-}" ] && screenshot "$3"
  press $2
  wait_for 10 gone "$box" || fail "the box '$1' did not close on $2"
}

# The warning for a conversion without files or extension.
expect_warning() {
  press_button convert
  answer_box '^Tolvane$' Return "${1:-}"
  back_at_main
}

# Whether the first row of the file list shows any text: its darkest pixel.
first_file_row_darkness() {
  local x=$((9 * WIDTH / DIALOG_WIDTH)) y=$((22 * HEIGHT / 155 + 3)) w=$((150 * WIDTH / DIALOG_WIDTH))
  import -window "$main" -crop "${w}x10+${x}+${y}" -format '%[fx:int(255*minima)]' info:
}
first_file_row_blank() { [ "$(first_file_row_darkness)" -gt 200 ]; }
first_file_row_filled() { [ "$(first_file_row_darkness)" -lt 100 ]; }

# A desktop, the sources, and Tolvane started on them.
begin_road() {
  start_desktop
  make_sources
  keys_for_text "報告書"
  start_tolvane
}

add_both_sources() {
  add_file "$src/報告書.txt" "$@"
  add_file "$src/b.data.txt"
}


# Clicks into the edit box under "指定" and types $1.
type_extension() {
  click_du $EDIT_X 141
  type_text "$1"
}


quit_tolvane() {
  press_button exit
  expect_exited Tolvane 終了
  # The trash is the desktop's, where a replaced file goes, not the
  # program's memory.
  local left
  left=$(cd "$app_home" && find . -mindepth 1 ! -path ./.local ! -path ./.local/share ! -path './.local/share/Trash' \
    ! -path './.local/share/Trash/*')
  [ -z "$left" ] || fail "Tolvane left in its home folder: $(echo $left)"
}
