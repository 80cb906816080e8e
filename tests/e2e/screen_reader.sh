#!/bin/bash
# What a screen reader learns of Tolvane, read through the desktop's
# accessibility bus with a screen reader's own client library:
#  - every control of the main window, in the template's order, with its
#    role, its name and the text it is labelled by;
#  - the focus where the window starts, and back on its control after the
#    warning, the open-file dialog and the progress window;
#  - the toolkit's own open-file dialog in the program's language;
#  - the texts of the warning the main window owns and of the overwrite
#    question, which has no owner;
#  - the progress window while a copy held back by a slow disk runs: its bar
#    reports a value that moves, the file's name and the time left are read.
# The tree as read is left beside the screenshots (accessible_tree.txt).
# Usage: screen_reader.sh <Tolvane> <artifact folder> <slow disk library> [ja|en]
source "$(dirname "$0")/tolvane_user.sh"
source "$(dirname "$0")/accessibility_bus.sh"
slow_disk=$3

# The texts a screen reader reads, in the language the program is started
# in ($4: ja, the default, or en).
use_language "${4:-ja}"
case ${4:-ja} in
  ja)
    FILES=変換ファイル EXTENSION=拡張子 CUSTOM=指定 SELECT=ファイル選択 CONVERT=変換して保存 REMOVE=取り消し EXIT=終了
    REMOVE_ALL=全て取り消し WARNING=拡張子またはファイルを選択してください。 QUESTION_CAPTION=上書き
    QUESTION="すでにファイルlarge.docがディレクトリ内に存在します。"$'\n'" 上書きしますか？"
    PROGRESS_CAPTION=コピー中 TIME_LEFT='残り時間: .+' OPEN_CAPTION=開く FILE_NAME_LABEL='ファイル名.*'
    ;;
  en)
    FILES="Files to convert" EXTENSION=Extension CUSTOM=Custom SELECT="Select File" CONVERT="Convert and Save"
    REMOVE=Remove EXIT=Exit REMOVE_ALL="Remove All" WARNING="Please select an extension or a file."
    QUESTION_CAPTION=Overwrite QUESTION="The file large.doc already exists in the folder."$'\n''Do you want to replace it\?'
    PROGRESS_CAPTION=Copying TIME_LEFT='Time left: .+' OPEN_CAPTION=Open FILE_NAME_LABEL='File name:'
    ;;
esac

start_desktop
start_accessibility_bus
make_sources large.bin $((64 << 20))
older_files large.doc

LD_PRELOAD="$slow_disk" start_tolvane
a11y tree >"$artifacts/accessible_tree.txt" || fail "Tolvane's windows are not on the accessibility bus"
a11y controls Tolvane \
  "list|$FILES|label:$FILES|" \
  "list|$EXTENSION|label:$EXTENSION|" \
  "push button|$SELECT||" \
  "push button|$CONVERT||" \
  "label|$FILES||list:$FILES" \
  "label|$EXTENSION||list:$EXTENSION" \
  "push button|$REMOVE||" \
  "push button|$EXIT||" \
  "push button|$REMOVE_ALL||" \
  "text|$CUSTOM|label:$CUSTOM|" \
  "label|$CUSTOM||text:$CUSTOM" || fail "the main window's controls are not named and labelled as their labels say"
a11y focus Tolvane "list|$FILES|label:$FILES|" >/dev/null || fail "the focus does not start on the file list"
# A box the main window owns: its text is read, and the focus goes back.
press_button convert
await_window box '^Tolvane$' "$main"
a11y texts Tolvane "$WARNING" >"$artifacts/warning_box.txt" || fail "the warning's text cannot be read"
press Return
wait_for 10 gone "$box" || fail "the warning did not close on Enter"
back_at_main
a11y focus Tolvane "push button|$CONVERT||" >/dev/null || fail "the focus did not come back to $CONVERT"
# The toolkit's own open-file dialog speaks the program's language too: its
# labels are the toolkit's translation, which stays loaded for the whole run.
press_button select
a11y texts "$OPEN_CAPTION" "$FILE_NAME_LABEL" >"$artifacts/open_file_dialog.txt" ||
  fail "the open-file dialog's labels are not in the program's language"
fill_name_and_confirm "$OPEN_TITLE" "$src/large.bin"
back_at_main
a11y focus Tolvane "push button|$SELECT||" >/dev/null || fail "the focus did not come back to $SELECT"
select_preset 1
convert_into "$dest"
await_window question "$QUESTION_TITLE" "$main"
a11y texts "$QUESTION_CAPTION" "$QUESTION" >"$artifacts/overwrite_question.txt" ||
  fail "the overwrite question's text cannot be read"
press alt+y
await_window progress "$PROGRESS_TITLE" "$main"
a11y progress "$PROGRESS_CAPTION" >"$artifacts/progress_window.txt" || fail "the progress bar reports no value that moves"
a11y texts "$PROGRESS_CAPTION" '.*large\.bin' "$TIME_LEFT" >/dev/null || fail "the file name or the time left cannot be read"
press Escape
wait_for 10 gone "$progress" || fail "the progress window did not close on Escape"
back_at_main
a11y focus Tolvane "push button|$CONVERT||" >/dev/null || fail "the focus did not come back to $CONVERT"
same_bytes "$e2e_tmp/large.doc.before" "$dest/large.doc"
quit_tolvane
echo PASS
