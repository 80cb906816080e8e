# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS): the
# members of each Debian package get the modes dpkg-deb gives them, whatever
# the umask (deb_member_modes.py), and SHA256SUMS is written beside the
# packages, one line per package as sha256sum -c reads it.
set(sums "")
set(packages ${CPACK_PACKAGE_FILES})
list(SORT packages)
foreach(package IN LISTS packages)
  if(package MATCHES "\\.deb$")
    execute_process(COMMAND ${CPACK_TOLVANE_PYTHON} ${CPACK_TOLVANE_DEB_MEMBER_MODES} ${package} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "The members of ${package} could not be given their modes")
    endif()
  endif()
  file(SHA256 ${package} sum)
  get_filename_component(name ${package} NAME)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
