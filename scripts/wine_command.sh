# How the project's scripts start Wine programs; sourced by each of them.
#
#   wine_environment ROOT                          the environment, for the Wine folder ROOT
#   "${wine_command[@]}" PROGRAM [ARGUMENTS...]    a program, as `wine` does
#   wine_tool NAME [ARGUMENTS...]                  Wine's own C:\windows\system32\NAME.exe
#
# Address-space randomisation is off for Wine's processes (setarch -R; the
# processes they start inherit it). Debian's Wine 8 has no preloader: wine64
# is a program linked at 0x7d000000, and the kernel starts its heap at a
# random place in the gigabyte after it. When that heap, some 140 KB by
# then, covers 0x7ffe0000, the page where every Windows process must have the
# system's shared data (about one start in 8,000), the program ends before
# it runs, with status 1 and, under WINEDEBUG=-all, no word ("failed to map
# the shared user data: c0000018"). Without randomisation the heap starts
# right after wine64, 48 MB below that page.
wine_command=(setarch -R wine)

# Wine's own programs by their path. Named alone ("wine reg", and the
# wineboot launcher), they are started from Wine's start.exe: one Windows
# process creating another, and that creation fails now and then under load
# (start.exe then prints "ShellExecuteEx failed: Internal error." and ends
# with 1). By its path the program is the process the shell starts.
wine_tool() {
  local tool=$1
  shift
  "${wine_command[@]}" "C:\\windows\\system32\\$tool.exe" "$@"
}

# Exports the environment every Wine program starts in, for the Wine folder
# ROOT (absolute: Wine takes no relative prefix), which holds the prefix and
# the home Wine sees, so that nothing is written into a real home. LANG is
# LANG_FOR_WINE where that is set (the code page 932 tests and the Japanese
# end-to-end tests set ja_JP.UTF-8), else C.UTF-8. The same settings stay in wine_variables, as NAME=VALUE, for
# a program that sets them itself (the benchmark runner).
wine_environment() {
  local root=$1
  wine_variables=(
    WINEPREFIX="$root/prefix"
    HOME="$root/home"
    # Wine keeps its Recycle Bin in the trash under this data folder: the
    # one of the home it sees, never the user's.
    XDG_DATA_HOME="$root/home/.local/share"
    LANG="${LANG_FOR_WINE:-C.UTF-8}"
    # and nothing that would outrank it.
    LC_ALL="${LANG_FOR_WINE:-C.UTF-8}"
    LANGUAGE=
    WINEDEBUG=-all
    # No installer dialogs (mscoree, mshtml), no launchers in any home.
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  )
  export "${wine_variables[@]}"
}
