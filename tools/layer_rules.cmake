# SPDX-License-Identifier: GPL-2.0-or-later
# The rooms of the program and what each may include: one table for the layer
# check (tools/check_layers.cmake) and for the include path of each layer's
# library (CMakeLists.txt), so that an include the check refuses does not even
# compile. HACKING.md explains the layers.
#
# Each room is a path prefix with the prefixes its files may include besides
# their own; the longest matching prefix is a file's room. A header named
# *_feed.h is for the backends, the harness, the platform's reset and the tests
# only: no room of the game may include it, nor a header that includes one.

set(SEAM "platform/seam/")
set(GRAPHICS "platform/graphics/")
# The services' rooms, bottom up, each with what it stands on.
set(TEXT "platform/text/")
set(RUNTIME "platform/runtime/" ${TEXT} ${GRAPHICS})
set(WORLD "platform/world/" ${SEAM})
set(FILES "platform/files/" ${WORLD})
set(DEVICES "platform/devices/" ${FILES} ${RUNTIME} ${SEAM})
list(REMOVE_DUPLICATES DEVICES)
# What the game sees of the platform: the outside world only as far as the shell's quit handler.
set(GAME_BASE "records/" ${GRAPHICS} ${TEXT} "platform/runtime/" "platform/devices/" "platform/files/"
    "platform/world/input.h")

set(PRALLINO_ROOMS
  "main.cpp"
  "run.h"
  "run.cpp"
  "platform/seam/"
  "platform/graphics/"
  "platform/headless/"
  "platform/text/"
  "platform/runtime/"
  "platform/world/"
  "platform/files/"
  "platform/devices/"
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
# The rooms of the game, which see no backend-only header.
set(PRALLINO_GAME_ROOMS "records/" "screen/" "game/" "scores/" "help/" "shell/")

# The program itself: the command line (main.cpp) and one run of the program (run.*).
set(PROGRAM "run.h" "shell/" "platform/")
set(ALLOWED_main.cpp ${PROGRAM})
set(ALLOWED_run.h ${PROGRAM})
set(ALLOWED_run.cpp ${PROGRAM})
set(ALLOWED_platform/seam/ "")
set(ALLOWED_platform/graphics/ ${SEAM})
set(ALLOWED_platform/headless/ ${SEAM})
set(ALLOWED_platform/text/ "")
set(ALLOWED_platform/runtime/ ${RUNTIME})
set(ALLOWED_platform/world/ ${WORLD})
set(ALLOWED_platform/files/ ${FILES})
set(ALLOWED_platform/devices/ ${DEVICES})
# What is left of the services (the host's mouse) stands on the devices.
set(ALLOWED_platform/services/ ${DEVICES})
set(ALLOWED_platform/harness/ ${DEVICES})
set(ALLOWED_platform/sdl/ "platform/harness/" "platform/services/" ${DEVICES})
set(ALLOWED_platform/web/ "platform/harness/" "platform/services/" ${DEVICES})
set(ALLOWED_platform/ "platform/headless/" "platform/harness/" "platform/services/" ${DEVICES})
set(ALLOWED_records/ ${GAME_BASE})
set(ALLOWED_screen/ ${GAME_BASE})
set(ALLOWED_game/ "screen/" ${GAME_BASE})
set(ALLOWED_scores/ "screen/" ${GAME_BASE})
set(ALLOWED_help/ "screen/" ${GAME_BASE})
set(ALLOWED_shell/ "game/" "scores/" "help/" "screen/" ${GAME_BASE})
# The font tool runs before the platform is built: header-only pieces of it only.
set(ALLOWED_tools/ "platform/graphics/fonts_data.h" "platform/text/cp437.h")
# The icon tool draws with the game itself on the headless platform, as a test does.
set(ALLOWED_tools/makeicon.cpp "shell/" "game/" "screen/" "records/" "platform/graphics/" "platform/harness/"
    "platform/options.h" "platform/reset.h")

# The files the rooms hold, relative to source_dir: every .cpp and .h.
function(prallino_layered_files source_dir out)
  # The files at the top are globbed on their own: a recursive glob would find
  # every run.h below the top as well (the links in a build folder).
  file(GLOB top RELATIVE ${source_dir} ${source_dir}/main.cpp ${source_dir}/run.h ${source_dir}/run.cpp)
  file(GLOB_RECURSE found RELATIVE ${source_dir}
    ${source_dir}/shell/* ${source_dir}/game/* ${source_dir}/scores/* ${source_dir}/help/*
    ${source_dir}/screen/* ${source_dir}/records/* ${source_dir}/platform/* ${source_dir}/tools/*)
  list(FILTER found INCLUDE REGEX "\\.(cpp|h)$")
  set(${out} ${top} ${found} PARENT_SCOPE)
endfunction()

# The room of a file: the longest prefix of PRALLINO_ROOMS that it starts with ("" for none).
function(prallino_room_of file out)
  set(room "")
  foreach(candidate ${PRALLINO_ROOMS})
    string(LENGTH "${candidate}" length)
    string(SUBSTRING "${file}" 0 ${length} head)
    string(LENGTH "${room}" best)
    if(head STREQUAL candidate AND length GREATER best)
      set(room "${candidate}")
    endif()
  endforeach()
  set(${out} "${room}" PARENT_SCOPE)
endfunction()

# The project headers a file includes, with quotes or with angle brackets (a path
# that names a file of the tree), each as the path it gives; angle-bracket ones as <path>.
function(prallino_includes source_dir file out)
  file(STRINGS ${source_dir}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(headers "")
  foreach(line ${lines})
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      list(APPEND headers "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(path "${CMAKE_MATCH_1}")
      if(EXISTS ${source_dir}/${path} AND NOT IS_DIRECTORY ${source_dir}/${path})
        list(APPEND headers "<${path}>")
      endif()
    endif()
  endforeach()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Sets PRALLINO_BACKEND_ONLY (in the caller's scope) to the headers among files that
# the game's rooms may not include: each *_feed.h, and each header that includes
# one, directly or through another; PRALLINO_BACKEND_ONLY_WHY_<header> names the
# feed header behind it.
function(prallino_find_backend_only source_dir files)
  set(headers ${files})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set(marked "")
  foreach(header ${headers})
    if(header MATCHES "_feed\\.h$")
      list(APPEND marked ${header})
      set(why_${header} ${header})
    endif()
  endforeach()
  foreach(header ${headers})
    prallino_includes(${source_dir} ${header} includes_${header})
    list(TRANSFORM includes_${header} REPLACE "^<(.*)>$" "\\1")
  endforeach()
  set(grown TRUE)
  while(grown)
    set(grown FALSE)
    foreach(header ${headers})
      if(header IN_LIST marked)
        continue()
      endif()
      foreach(included ${includes_${header}})
        if(included IN_LIST marked)
          list(APPEND marked ${header})
          set(why_${header} ${why_${included}})
          set(grown TRUE)
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(PRALLINO_BACKEND_ONLY ${marked} PARENT_SCOPE)
  foreach(header ${marked})
    set(PRALLINO_BACKEND_ONLY_WHY_${header} ${why_${header}} PARENT_SCOPE)
  endforeach()
endfunction()

# Whether a file of room may include header (a path from the top of the tree):
# sets out to "" when it may, else to the reason it may not. Needs
# prallino_find_backend_only to have run.
function(prallino_check_include room header out)
  set(allowed "${room}" ${ALLOWED_${room}})
  list(REMOVE_DUPLICATES allowed)
  set(ok FALSE)
  foreach(prefix ${allowed})
    string(LENGTH "${prefix}" length)
    string(SUBSTRING "${header}" 0 ${length} head)
    if(head STREQUAL prefix)
      set(ok TRUE)
    endif()
  endforeach()
  # The platform's top room holds the options and the reset: it sees every
  # room of the platform but the window and browser backends, which only the run picks.
  if(room STREQUAL "platform/" AND header MATCHES "^platform/(sdl|web)/")
    set(ok FALSE)
  endif()
  if(NOT ok)
    string(REPLACE ";" " " list "${allowed}")
    set(${out} "${room} may include only ${list}" PARENT_SCOPE)
  elseif(room IN_LIST PRALLINO_GAME_ROOMS AND header IN_LIST PRALLINO_BACKEND_ONLY)
    set(feed ${PRALLINO_BACKEND_ONLY_WHY_${header}})
    if(feed STREQUAL header)
      set(${out} "a *_feed.h header is for the backends, the harness and the tests, not for ${room}" PARENT_SCOPE)
    else()
      set(${out} "it includes ${feed}, which is for the backends, the harness and the tests, not for ${room}"
          PARENT_SCOPE)
    endif()
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()
