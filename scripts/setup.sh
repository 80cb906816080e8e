#!/usr/bin/env bash
# Installs what building, running and testing Tolvane needs on Debian, and
# nothing when it is all there already.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6widgets6 qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick
  libxcb1-dev time
  fonts-ipafont-gothic fonts-noto-cjk fontconfig
  desktop-file-utils appstream dpkg-dev file
  # The Debian package's checks: lintian, and man to find its manual pages.
  lintian man-db
  openbox x11vnc
  zlib1g-dev libpng-dev xdg-utils qt6-translations-l10n
  # The accessibility tests: a private D-Bus session, the AT-SPI bus and a
  # screen reader's client library (for Debian's own Python).
  dbus dbus-daemon at-spi2-core python3-pyatspi procps
  # A trash client of others' making, for the tests of the trash.
  trash-cli
  # The sanitizer build and the fuzz targets.
  clang-14 libclang-rt-14-dev llvm-14
  # The Windows build: cross compiler, GoogleTest sources, Wine to run it,
  # the Japanese locale's definition for the code page 932 runs.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64 fonts-wine locales
  # The Windows packages: wixl makes the installer, msiinfo reads it back;
  # libfaketime gives wixl the build's time, Python writes the zip;
  # osslsigncode signs them where a key is given, and the tests make a
  # throw-away key with openssl.
  wixl msitools faketime python3 osslsigncode openssl
  # Two builds of one commit compared (scripts/test_reproducible.sh):
  # diffoscope shows where they differ.
  diffoscope-minimal
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locales the tests and ./scripts/run.sh start the program in, one for
# each of its languages. Wine takes its language from the C library's
# locale, which must exist.
source "$(dirname "$0")/language_locales.sh"
for table in "$(dirname "$0")"/../res/languages/*.cpp; do
  locale="$(locale_of_tag "$(basename "$table" .cpp)")"
  if ! locale -a 2>/dev/null | grep -qix "$locale.utf-\?8"; then
    echo "Generating the locale $locale.UTF-8"
    $sudo localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done
