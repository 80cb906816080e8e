# The manuals the build makes, one per language, named as they lie beside
# the program (Tolvane.html, Tolvane.en.html …): one line each, from the
# sources in help/. Sourced by the package tests.
manual_names() {
  (cd "$(dirname "${BASH_SOURCE[0]}")/../../help" && ls Tolvane*.html.in | sed 's/\.in$//')
}
