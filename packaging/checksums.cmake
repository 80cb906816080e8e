# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS): writes
# SHA256SUMS beside them, one line per package as sha256sum -c reads it.
set(sums "")
set(packages ${CPACK_PACKAGE_FILES})
list(SORT packages)
foreach(package IN LISTS packages)
  file(SHA256 ${package} sum)
  get_filename_component(name ${package} NAME)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
