# The manuals the build makes, one per language, named as they lie beside
# the program (Tolvane.html, Tolvane.en.html …): one line each, from the
# sources in help/. Sourced by the package tests.
manual_names() {
  (cd "$(dirname "${BASH_SOURCE[0]}")/../../help" && ls Tolvane*.html.in | sed 's/\.in$//')
}
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/language_locales.sh"
# The locale folder desktops and man look under for a manual's language
# ("ja", "pt_BR", "zh_TW"); nothing for English, the default.
manual_locale() {
  case "$1" in
    Tolvane.html) locale_folder_of_tag ja ;;
    Tolvane.en.html) echo "" ;;
    *)
      local tag="${1#Tolvane.}"
      locale_folder_of_tag "${tag%.html}"
      ;;
  esac
}
# The manual page of a manual's language, under share/man.
manual_page_of() {
  local locale
  locale="$(manual_locale "$1")"
  echo "man/${locale:+$locale/}man1/Tolvane.1.gz"
}
