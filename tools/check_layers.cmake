# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a source file includes a header of a layer above its own, or of a
# room beside it, or when a room of the game includes a header that is for the
# backends only (tools/layer_rules.cmake has the rooms and the rules). Includes
# with angle brackets count as well, where they name a file of the tree.
# Run by the build: cmake -DSOURCE_DIR=... -DSTAMP=... -P check_layers.cmake

cmake_minimum_required(VERSION 3.22)  # the policies of the build, for a script run on its own
include(${CMAKE_CURRENT_LIST_DIR}/layer_rules.cmake)

prallino_layered_files(${SOURCE_DIR} files)
prallino_find_backend_only(${SOURCE_DIR} "${files}")

set(faults "")
foreach(file ${files})
  prallino_room_of(${file} room)
  if(room STREQUAL "")
    string(APPEND faults "  ${file}: in no layer; add its folder to tools/layer_rules.cmake\n")
    continue()
  endif()
  prallino_includes(${SOURCE_DIR} ${file} includes)
  foreach(written ${includes})
    string(REGEX REPLACE "^<(.*)>$" "\\1" header "${written}")
    prallino_check_include(${room} ${header} why)
    if(NOT why STREQUAL "")
      string(APPEND faults "  ${file} includes ${written}; ${why}\n")
    endif()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "Includes that go up or across the layers (see HACKING.md):\n${faults}")
endif()
file(TOUCH ${STAMP})
