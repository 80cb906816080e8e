# The locale under which the C library, desktops and man look for a
# language of the program, from the language's tag: "de" -> de_DE,
# "ja" -> ja_JP, "pt-BR" -> pt_BR, Chinese by its script's usual region
# ("zh-Hant" -> zh_TW), English as en_US. Sourced; used by the setup, the build of the
# Linux packages and their tests.
locale_of_tag() {
  case "$1" in
    en) echo en_US ;;
    zh-Hans) echo zh_CN ;;
    zh-Hant) echo zh_TW ;;
    *-*) echo "${1%%-*}_${1#*-}" ;;
    *)
      # The language's own country where the C library has a locale for
      # it (de_DE), else its first (ja_JP, ko_KR).
      local definitions=/usr/share/i18n/locales
      if [ -f "$definitions/${1}_${1^^}" ]; then
        echo "${1}_${1^^}"
      else
        basename "$(ls -d "$definitions/${1}"_[A-Z][A-Z] 2>/dev/null | head -n 1)"
      fi
      ;;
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
