# SPDX-License-Identifier: GPL-2.0-or-later
# Fuzz targets for clang's libFuzzer, included only with PRALLINO_FUZZ=ON (see
# tools/test-fuzz.sh, which builds them in build-fuzz/ and runs each for a while).
#
# Every tests/fuzz/<name>_fuzz.cpp defines LLVMFuzzerTestOneInput and becomes the
# program <name>_fuzz, linked to the whole game (prallino_all) and to libFuzzer's
# main; its seed corpus is tests/fuzz/<name>_corpus/. Everything is compiled with
# the fuzzer's coverage and AddressSanitizer and UndefinedBehaviorSanitizer, so the
# include comes before the first target.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "PRALLINO_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# Runs when the whole CMakeLists.txt has been read, so prallino_all exists.
function(prallino_fuzz_targets)
  # The pixel work of the graphics library is the same for every input: coverage
  # there would guide nothing and slow every run many times (the sanitizers stay).
  target_compile_options(prallino_graphics PRIVATE
    -fno-sanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp,pc-table)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  set(targets)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE prallino_all prallino_whole_tree)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    list(APPEND targets ${name})
  endforeach()
  add_custom_target(fuzz_targets DEPENDS ${targets})
endfunction()
cmake_language(DEFER CALL prallino_fuzz_targets)
