# The locale under which the C library, desktops and man look for a
# language of the program, from the language's tag: "de" -> de_DE,
# "pt-BR" -> pt_BR, Chinese by its script's usual region ("zh-Hant" ->
# zh_TW), English as en_US. Sourced; used by the setup, the build of the
# Linux packages and their tests.
locale_of_tag() {
  case "$1" in
    en) echo en_US ;;
    zh-Hans) echo zh_CN ;;
    zh-Hant) echo zh_TW ;;
    *-*) echo "${1%%-*}_${1#*-}" ;;
    *) echo "${1}_${1^^}" ;;
  esac
}
# The folder name desktop entries, AppStream and man give the language's
# texts: the locale without its region where the language alone says it
# ("de", "ja"), else the whole locale ("pt_BR", "zh_TW").
locale_folder_of_tag() {
  case "$1" in
    *-*) locale_of_tag "$1" ;;
    *) echo "$1" ;;
  esac
}
