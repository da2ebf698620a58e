# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` puts where, the icons drawn at build time, and the
# Debian package (`cpack -G DEB`). The version is the one in project(); the
# files in dist/ get it, and its release date from CHANGELOG.md, through
# configure_file.
include(GNUInstallDirs)

set(PRALLINO_APP_ID io.github.prallino.Prallino)
set(PRALLINO_HOMEPAGE https://github.com/prallino/prallino)
set(PRALLINO_MAINTAINER "PRALLINO developers <prallino@users.noreply.github.com>")

# The newest entry of CHANGELOG.md, "## VERSION (YYYY-MM-DD)", is the version
# in project() and gives its release date.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md newest REGEX "^## " LIMIT_COUNT 1)
if(NOT newest MATCHES "^## ([^ ]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md must start with \"## ${PROJECT_VERSION} (YYYY-MM-DD)\", "
                      "the version in project(); it starts with \"${newest}\"")
endif()
set(PRALLINO_RELEASE_DATE ${CMAKE_MATCH_2})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)

set(DIST_SOURCE ${CMAKE_SOURCE_DIR}/dist)
set(DIST_BUILD ${CMAKE_BINARY_DIR}/dist)

# ---- Icons -------------------------------------------------------------------
# tools/makeicon draws the picture with the game's own drawing on the headless
# screen: one PNG per size for the icon theme, and the window icon's pixels,
# which the window backend compiles in.
set(PRALLINO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(WINDOW_ICON_SOURCE ${CMAKE_BINARY_DIR}/generated/window_icon_pixels.cpp)
set(ICON_FILES)
foreach(size ${PRALLINO_ICON_SIZES})
  list(APPEND ICON_FILES ${ICON_DIR}/${size}.png)
endforeach()
add_executable(makeicon tools/makeicon.cpp)
target_link_libraries(makeicon PRIVATE prallino_shell prallino_platform prallino_whole_tree)
add_custom_command(
  OUTPUT ${ICON_FILES} ${WINDOW_ICON_SOURCE}
  COMMAND makeicon ${ICON_DIR} ${WINDOW_ICON_SOURCE}
  DEPENDS makeicon
  COMMENT "Drawing the icons")
add_custom_target(icons ALL DEPENDS ${ICON_FILES})
if(PRALLINO_SDL)
  target_sources(prallino_sdl PRIVATE ${WINDOW_ICON_SOURCE})
  # Two targets share the command's outputs: the backend waits for the icons, so
  # a parallel build does not run the tool twice at once.
  add_dependencies(prallino_sdl icons)
endif()

# ---- Files made from dist/ ---------------------------------------------------
# The release date in the form of a Debian changelog (RFC 5322, with the weekday).
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date_ok "${PRALLINO_RELEASE_DATE}")
set(year ${CMAKE_MATCH_1})
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
# Zeller's congruence: January and February count as months 13 and 14 of the year before.
set(zy ${year})
set(zm ${month})
if(month LESS 3)
  math(EXPR zy "${year} - 1")
  math(EXPR zm "${month} + 12")
endif()
math(EXPR weekday "(${day} + (13 * (${zm} + 1)) / 5 + ${zy} + ${zy} / 4 - ${zy} / 100 + ${zy} / 400) % 7")
set(weekday_names Sat Sun Mon Tue Wed Thu Fri)
list(GET weekday_names ${weekday} weekday_name)
math(EXPR month_index "${month} - 1")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET month_names ${month_index} month_name)
if(day LESS 10)
  set(day "0${day}")
endif()
set(PRALLINO_RELEASE_DATE_RFC "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000")

configure_file(${DIST_SOURCE}/prallino.desktop.in ${DIST_BUILD}/${PRALLINO_APP_ID}.desktop @ONLY)
configure_file(${DIST_SOURCE}/prallino.metainfo.xml.in ${DIST_BUILD}/${PRALLINO_APP_ID}.metainfo.xml @ONLY)
configure_file(${DIST_SOURCE}/prallino.6.in ${DIST_BUILD}/prallino.6 @ONLY)
configure_file(${DIST_SOURCE}/changelog.Debian.in ${DIST_BUILD}/changelog @ONLY)

# Manual pages and the Debian changelog are installed compressed, without a
# time stamp in the gzip header, so the package is the same each time it is built.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(GZIPPED)
foreach(name prallino.6 changelog)
  add_custom_command(
    OUTPUT ${DIST_BUILD}/${name}.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${DIST_BUILD}/${name}
    DEPENDS ${DIST_BUILD}/${name}
    COMMENT "Compressing ${name}")
  list(APPEND GZIPPED ${DIST_BUILD}/${name}.gz)
endforeach()
add_custom_target(dist_files ALL DEPENDS ${GZIPPED})

# ---- Install rules -----------------------------------------------------------
# The program goes where the file-system hierarchy puts games, <prefix>/games
# (/usr/games in the package, /usr/local/games for `cmake --install`); Debian's
# and Ubuntu's PATH include both. Elsewhere pass -DPRALLINO_INSTALL_BINDIR=bin.
set(PRALLINO_INSTALL_BINDIR games CACHE STRING "Folder of the installed program, below the prefix")
install(TARGETS prallino RUNTIME DESTINATION ${PRALLINO_INSTALL_BINDIR})
install(FILES ${DIST_BUILD}/${PRALLINO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DIST_BUILD}/${PRALLINO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${PRALLINO_ICON_SIZES})
  install(FILES ${ICON_DIR}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PRALLINO_APP_ID}.png)
endforeach()
install(FILES ${DIST_BUILD}/prallino.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md CREDITS.md LICENSE CHANGELOG.md ${DIST_SOURCE}/copyright ${DIST_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- The Debian package ------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME prallino)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PRALLINO_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "PRALLINO developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PRALLINO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A synopsis line, then the extended description; CPack indents it as the
# control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "squash-like action game with falling stars
PRALLINO is a one-player action game from the DOS era, rebuilt to run
natively. A paddle that moves freely inside a walled field keeps a ball in
play while coloured stars drift down: points for the walls, more for a star
the deeper it stands, and a penalty for every star that reaches the floor.
A game lasts 600 seconds and has 17 balls; the ten best results are kept.
All texts are German, as they were.")
include(CPack)
