# The manuals the build makes, one per language, named as they lie beside
# the program (Tolvane.html, Tolvane.en.html …): one line each, from the
# sources in help/. Sourced by the package tests.
manual_names() {
  (cd "$(dirname "${BASH_SOURCE[0]}")/../../help" && ls Tolvane*.html.in | sed 's/\.in$//')
}
# The locale desktops and man look under for a manual's language ("ja",
# "pt_BR", "zh_TW"; Chinese by its script's usual region); nothing for
# English, the default.
manual_locale() {
  case "$1" in
    Tolvane.html) echo ja ;;
    Tolvane.en.html) echo "" ;;
    Tolvane.zh-Hans.html) echo zh_CN ;;
    Tolvane.zh-Hant.html) echo zh_TW ;;
    *)
      local tag="${1#Tolvane.}"
      tag="${tag%.html}"
      echo "${tag//-/_}"
      ;;
  esac
}
# The manual page of a manual's language, under share/man.
manual_page_of() {
  local locale
  locale="$(manual_locale "$1")"
  echo "man/${locale:+$locale/}man1/Tolvane.1.gz"
}
