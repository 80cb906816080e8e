# The same bytes from every build of one commit, wherever and whenever it is
# built (scripts/test_reproducible.sh compares two such builds):
#  - TOLVANE_SOURCE_DATE_EPOCH is the one time the packages hold: the
#    caller's SOURCE_DATE_EPOCH, else the commit's time, else (a tree without
#    its history) the date of the changelog's newest entry;
#  - no path of the checkout or the build folder reaches an object file:
#    neither through __FILE__ nor the debug information, which the build id
#    of the Linux program is computed over.
# The sanitizer and fuzz builds keep their full paths for their reports.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TOLVANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE TOLVANE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_status ERROR_QUIET)
    if(NOT git_status EQUAL 0)
      set(TOLVANE_SOURCE_DATE_EPOCH "")
    endif()
  endif()
  if(TOLVANE_SOURCE_DATE_EPOCH STREQUAL "")
    # The entry's trailer: " -- Name <address>  Thu, 11 Dec 2026 00:00:00 +0000".
    file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^.*>  " "" changelog_date "${trailer}")
    execute_process(COMMAND date -u -d "${changelog_date}" +%s
                    OUTPUT_VARIABLE TOLVANE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()
if(NOT TOLVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No build time: SOURCE_DATE_EPOCH is '${TOLVANE_SOURCE_DATE_EPOCH}', and neither the "
                      "commit's time nor the changelog's date could be read")
endif()
message(STATUS "Time of the packages (SOURCE_DATE_EPOCH): ${TOLVANE_SOURCE_DATE_EPOCH}")

# Folders an installation makes have the same
# permissions whatever the umask of the one who built it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(NOT TOLVANE_SANITIZE AND NOT TOLVANE_FUZZ)
  # The last map that matches wins: the build folder's, when it lies inside
  # the source folder, is given after the source folder's.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()

# A program that is shipped: its link takes the build time (GNU ld writes it
# into the PE header of a Windows program instead of the clock's time), and
# leaves a map of everything it pulled in, <program>.map beside it, which the
# licence checks read.
function(tolvane_shipped_program target)
  set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER
               ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TOLVANE_SOURCE_DATE_EPOCH})
  target_link_options(${target} PRIVATE "LINKER:-Map=$<TARGET_FILE:${target}>.map")
endfunction()
