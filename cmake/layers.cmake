# Each layer of the program is a library that sees its own headers and
# those of the layers it links, and no others: its include folder holds a
# link to its own source folder alone, and CMake hands that folder on to
# whatever links the library. An include of a layer above ("app/..." in the
# framework) then names no file and fails to build.
#
# tolvane_layer(target folder) gives target the headers of folder ("rules",
# "framework", "platform/qt", ...) as "folder/...".
function(tolvane_layer target folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  set(link ${root}/${folder})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
