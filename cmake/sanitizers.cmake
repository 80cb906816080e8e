# Builds for finding faults rather than for shipping. Each lives in a build
# folder of its own (scripts/test_sanitizers.sh, scripts/fuzz.sh), so the
# ordinary build never carries the instrumentation.

option(TOLVANE_SANITIZE "AddressSanitizer and UndefinedBehaviorSanitizer; the first finding ends the process" OFF)
option(TOLVANE_FUZZ "The libFuzzer targets under fuzz/ (needs clang)" OFF)

if(TOLVANE_SANITIZE)
  # No recovery: a finding must fail the test that met it, not scroll past.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TOLVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  # Coverage feedback for every library the targets call into; only the
  # targets themselves link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
