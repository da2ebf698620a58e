# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a source file includes a header of a layer above its own, or of a
# room beside it. Run by the build: cmake -DSOURCE_DIR=... -DSTAMP=... -P check_layers.cmake
#
# Each room is a path prefix with the prefixes its files may include besides
# their own; the longest matching prefix is a file's room. HACKING.md explains
# the layers.

set(GRAPHICS "platform/graphics/")
set(SERVICES "platform/services/" ${GRAPHICS} "platform/seam/")
set(GAME_BASE "records/" "platform/graphics/" "platform/services/")

set(ROOMS
  "main.cpp"
  "run.h"
  "run.cpp"
  "platform/seam/"
  "platform/graphics/"
  "platform/headless/"
  "platform/services/"
  "platform/harness/"
  "platform/sdl/"
  "platform/web/"
  "platform/"
  "records/"
  "screen/"
  "game/"
  "scores/"
  "help/"
  "shell/"
  "tools/"
  "tools/makeicon.cpp")
# The program itself: the command line (main.cpp) and one run of the program (run.*).
set(PROGRAM "run.h" "shell/" "platform/")
set(ALLOWED_main.cpp ${PROGRAM})
set(ALLOWED_run.h ${PROGRAM})
set(ALLOWED_run.cpp ${PROGRAM})
set(ALLOWED_platform/seam/ "")
set(ALLOWED_platform/graphics/ "platform/seam/")
set(ALLOWED_platform/headless/ "platform/seam/")
set(ALLOWED_platform/services/ ${GRAPHICS} "platform/seam/")
set(ALLOWED_platform/harness/ ${SERVICES})
set(ALLOWED_platform/sdl/ "platform/harness/" ${SERVICES})
set(ALLOWED_platform/web/ "platform/harness/" ${SERVICES})
set(ALLOWED_platform/ "platform/headless/" "platform/harness/" ${SERVICES})
set(ALLOWED_records/ "platform/graphics/" "platform/services/")
set(ALLOWED_screen/ ${GAME_BASE})
set(ALLOWED_game/ "screen/" ${GAME_BASE})
set(ALLOWED_scores/ "screen/" ${GAME_BASE})
set(ALLOWED_help/ "screen/" ${GAME_BASE})
set(ALLOWED_shell/ "game/" "scores/" "help/" "screen/" ${GAME_BASE})
# The font tool runs before the platform is built: header-only pieces of it only.
set(ALLOWED_tools/ "platform/graphics/fonts_data.h" "platform/services/cp437.h")
# The icon tool draws with the game itself on the headless platform, as a test does.
set(ALLOWED_tools/makeicon.cpp "shell/" "game/" "screen/" "records/" "platform/graphics/" "platform/harness/"
    "platform/options.h" "platform/reset.h")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/main.cpp ${SOURCE_DIR}/run.h ${SOURCE_DIR}/run.cpp
  ${SOURCE_DIR}/shell/* ${SOURCE_DIR}/game/* ${SOURCE_DIR}/scores/* ${SOURCE_DIR}/help/*
  ${SOURCE_DIR}/screen/* ${SOURCE_DIR}/records/* ${SOURCE_DIR}/platform/* ${SOURCE_DIR}/tools/*)
list(FILTER files INCLUDE REGEX "\\.(cpp|h)$")

set(faults "")
foreach(file ${files})
  set(room "")
  foreach(candidate ${ROOMS})
    string(LENGTH "${candidate}" length)
    string(SUBSTRING "${file}" 0 ${length} head)
    string(LENGTH "${room}" best)
    if(head STREQUAL candidate AND length GREATER best)
      set(room "${candidate}")
    endif()
  endforeach()
  if(room STREQUAL "")
    string(APPEND faults "  ${file}: in no layer; add its folder to tools/check_layers.cmake\n")
    continue()
  endif()
  set(allowed "${room}" ${ALLOWED_${room}})
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" header "${line}")
    set(ok FALSE)
    foreach(prefix ${allowed})
      string(LENGTH "${prefix}" length)
      string(SUBSTRING "${header}" 0 ${length} head)
      if(head STREQUAL prefix)
        set(ok TRUE)
      endif()
    endforeach()
    # The platform's top room holds the seam, the options and the reset: it sees
    # every room of the platform but the window and browser backends, which only main picks.
    if(room STREQUAL "platform/" AND header MATCHES "^platform/(sdl|web)/")
      set(ok FALSE)
    endif()
    if(NOT ok)
      string(REPLACE ";" " " list "${allowed}")
      string(APPEND faults "  ${file} includes ${header}; ${room} may include only ${list}\n")
    endif()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "Includes that go up or across the layers (see HACKING.md):\n${faults}")
endif()
file(TOUCH ${STAMP})
