# Hardened as each platform builds its programs.
#  - Linux: Debian's flags, as dpkg-buildflags gives them with every
#    hardening feature on (stack protector, _FORTIFY_SOURCE, full RELRO and
#    immediate binding, PIE), and the same list where dpkg-buildflags is
#    not installed; plus stack-clash and control-flow protection, which
#    newer Debian releases add. lintian checks the package for them.
#  - Windows: the stack protector (MinGW's GCC then links libssp into the
#    program); ld gives the PE its ASLR and DEP flags by default, and a test
#    reads all of it back from Tolvane.exe.
# The optimisation and debug flags stay the build type's, and the path maps
# cmake/reproducible.cmake's. The sanitizer and fuzz builds take none of
# this: their instrumentation is what they measure.
include(CheckCXXCompilerFlag)

if(TOLVANE_SANITIZE OR TOLVANE_FUZZ)
  return()
endif()

if(TOLVANE_WINDOWS)
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong)
  return()
endif()

set(debian_cppflags -Wdate-time -D_FORTIFY_SOURCE=2)
set(debian_cxxflags -fstack-protector-strong -Wformat -Werror=format-security)
set(debian_ldflags -Wl,-z,relro -Wl,-z,now)
find_program(TOLVANE_DPKG_BUILDFLAGS dpkg-buildflags)
if(TOLVANE_DPKG_BUILDFLAGS)
  foreach(kind cppflags cxxflags ldflags)
    string(TOUPPER ${kind} name)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${TOLVANE_DPKG_BUILDFLAGS} --get ${name}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(status EQUAL 0)
      separate_arguments(debian_${kind} UNIX_COMMAND "${flags}")
    endif()
  endforeach()
endif()
set(hardening ${debian_cppflags} ${debian_cxxflags})
list(FILTER hardening EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
foreach(flag -fstack-clash-protection -fcf-protection)
  if(NOT flag IN_LIST hardening)
    string(MAKE_C_IDENTIFIER "TOLVANE_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      list(APPEND hardening ${flag})
    endif()
  endif()
endforeach()
list(JOIN hardening " " said)
list(JOIN debian_ldflags " " said_for_links)
message(STATUS "Hardening: ${said} (link: ${said_for_links})")
# _FORTIFY_SOURCE needs the optimiser, and says so in a build without it.
list(TRANSFORM hardening REPLACE "^(-D_FORTIFY_SOURCE.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
add_compile_options(${hardening})
add_link_options(${debian_ldflags})
