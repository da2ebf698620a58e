# SPDX-License-Identifier: GPL-2.0-or-later
# The WebAssembly build (emcmake cmake): the program with the browser backend
# (platform/web), as a page of static files in the build folder. The window
# backend, the tests, the benchmarks and the install rules are native only; the
# font tool is built for the host, since it runs during the build.

set(PRALLINO_SDL OFF CACHE BOOL "" FORCE)
set(PRALLINO_TESTS OFF CACHE BOOL "" FORCE)
set(PRALLINO_BENCH OFF CACHE BOOL "" FORCE)

# Halt unwinds the program, so exceptions are on everywhere.
add_compile_options(-fexceptions)

# zlib (the PNG shots, the journal) from Debian's source package of the native zlib1g's
# version, so the page's pictures compress to the native program's bytes. The download
# is checked (tools/fetch-zlib-source.sh) and kept in the build folder.
enable_language(C)
set(PRALLINO_ZLIB_DOWNLOAD ${CMAKE_BINARY_DIR}/zlib-download)
execute_process(
  COMMAND ${CMAKE_SOURCE_DIR}/tools/fetch-zlib-source.sh ${PRALLINO_ZLIB_DOWNLOAD}
  OUTPUT_VARIABLE zlib_tarball OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE zlib_fetched)
if(NOT zlib_fetched EQUAL 0)
  message(FATAL_ERROR "The web build needs Debian's zlib source (see above)")
endif()
# Extracted again whenever the checked tarball is another one.
file(SHA256 ${zlib_tarball} zlib_sum)
set(zlib_stamp ${CMAKE_BINARY_DIR}/zlib-source/extracted.sha256)
set(zlib_extracted "")
if(EXISTS ${zlib_stamp})
  file(READ ${zlib_stamp} zlib_extracted)
endif()
if(NOT zlib_extracted STREQUAL zlib_sum)
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/zlib-source)
  file(ARCHIVE_EXTRACT INPUT ${zlib_tarball} DESTINATION ${CMAKE_BINARY_DIR}/zlib-source)
  file(WRITE ${zlib_stamp} ${zlib_sum})
endif()
file(GLOB zlib_dir LIST_DIRECTORIES true ${CMAKE_BINARY_DIR}/zlib-source/zlib-*)
if(NOT EXISTS ${zlib_dir}/deflate.c)
  message(FATAL_ERROR "${zlib_tarball} holds no zlib sources")
endif()
# The in-memory part of the library: no gz* file functions, no inflateBack.
set(zlib_sources)
foreach(name adler32 compress crc32 deflate inffast inflate inftrees trees uncompr zutil)
  list(APPEND zlib_sources ${zlib_dir}/${name}.c)
endforeach()
add_library(prallino_zlib STATIC ${zlib_sources})
target_include_directories(prallino_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_definitions(prallino_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
target_compile_options(prallino_zlib PRIVATE -w)  # its own code, not ours to warn about
add_library(ZLIB::ZLIB ALIAS prallino_zlib)

# {fmt} header-only from Debian's libfmt-dev. Its headers sit in /usr/include, which must not
# come onto the page's include path (the native C library's headers would shadow emscripten's),
# so the build folder holds a copy of the fmt folder alone.
set(PRALLINO_FMT_INCLUDE_DIR "/usr/include" CACHE PATH "The folder that holds libfmt-dev's fmt/ headers")
if(NOT EXISTS ${PRALLINO_FMT_INCLUDE_DIR}/fmt/format.h)
  message(FATAL_ERROR "The web build needs the {fmt} headers (libfmt-dev: tools/install-deps.sh --web)")
endif()
set(PRALLINO_FMT_COPY_DIR ${CMAKE_BINARY_DIR}/fmt-include)
file(COPY ${PRALLINO_FMT_INCLUDE_DIR}/fmt DESTINATION ${PRALLINO_FMT_COPY_DIR})
add_library(prallino_fmt INTERFACE)
target_include_directories(prallino_fmt SYSTEM INTERFACE ${PRALLINO_FMT_COPY_DIR})
target_compile_definitions(prallino_fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt-header-only ALIAS prallino_fmt)

find_program(PRALLINO_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PRALLINO_MAKEFONTS ${CMAKE_BINARY_DIR}/host/makefonts)
add_custom_command(
  OUTPUT ${PRALLINO_MAKEFONTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${PRALLINO_HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tools/makefonts.cpp -lz
          -o ${PRALLINO_MAKEFONTS}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/makefonts.cpp ${CMAKE_SOURCE_DIR}/platform/graphics/fonts_data.h
          ${CMAKE_SOURCE_DIR}/platform/text/cp437.h check_layers
  COMMENT "Building the font tool for the host")

set(PRALLINO_WEB_PAGE_FILES index.html page.js page.css)

# The backend's layer and the program's link flags, once the layers and the program exist.
function(prallino_web_finish)
  set(web ${CMAKE_SOURCE_DIR}/platform/web)
  prallino_layer(prallino_web FOLDERS platform/web LINKS prallino_harness prallino_services)
  target_link_libraries(prallino_all INTERFACE prallino_web)
  target_compile_definitions(prallino_all INTERFACE PRALLINO_HAVE_WEB=1)
  set_target_properties(prallino PROPERTIES SUFFIX .js)
  target_link_options(prallino PRIVATE
    -fexceptions -sASYNCIFY -sASYNCIFY_IMPORTS=prallino_wait -sASYNCIFY_STACK_SIZE=65536 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS,IDBFS -lidbfs.js
    --js-library ${web}/library_prallino.js)
  set_property(TARGET prallino APPEND PROPERTY LINK_DEPENDS ${web}/library_prallino.js)
  set(copies)
  foreach(file ${PRALLINO_WEB_PAGE_FILES})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${web}/${file} ${CMAKE_BINARY_DIR}/${file}
      DEPENDS ${web}/${file})
    list(APPEND copies ${CMAKE_BINARY_DIR}/${file})
  endforeach()
  add_custom_target(prallino_page ALL DEPENDS ${copies})
endfunction()
cmake_language(DEFER CALL prallino_web_finish)
