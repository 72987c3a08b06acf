# What `cmake --install` puts under the prefix, and the Debian package made from it
# (`cpack -G DEB` in the release build; scripts/package does both):
#   bin/kiblo-eggs                        the game, with a run path to its modules
#   lib/kiblo-eggs/libkiblo-{video,h264,http}.so   modules loaded on first use, private
#   share/kiblo-eggs/content/             the content (the game looks for it there)
#   share/applications/, share/metainfo/  the desktop entry and the AppStream metadata
#   share/icons/hicolor/                  Kiblo as the icon, 48 to 512 px and scalable
#   share/man/man6/kiblo-eggs.6.gz        the manual page
set(KIBLO_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence (SPDX) for the AppStream metadata")
set(KIBLO_HOMEPAGE "https://kiblo.example.org/surprise-eggs" CACHE STRING
  "The game's home page; the metadata's screenshots are data/screenshots/ published under it")
set(KIBLO_ICON_SIZES 48 64 128 256 512)

install(TARGETS kiblo-eggs RUNTIME DESTINATION bin)
install(TARGETS kiblo-video kiblo-h264 kiblo-http LIBRARY DESTINATION lib/kiblo-eggs)
# The contact sheet is for reviewing the content; the game never reads it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION share/kiblo-eggs/content PATTERN preview.png EXCLUDE)

configure_file(${PROJECT_SOURCE_DIR}/data/kiblo-eggs.desktop.in ${PROJECT_BINARY_DIR}/data/${KIBLO_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/kiblo-eggs.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/data/${KIBLO_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/kiblo-eggs.6.in ${PROJECT_BINARY_DIR}/data/kiblo-eggs.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${KIBLO_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_BINARY_DIR}/data/${KIBLO_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Debian keeps manual pages compressed; -n leaves the time out, so the file is the same on
# every build.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/data/kiblo-eggs.6.gz
  COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/data/kiblo-eggs.6 > ${PROJECT_BINARY_DIR}/data/kiblo-eggs.6.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/kiblo-eggs.6.in VERBATIM)
add_custom_target(kiblo-man ALL DEPENDS ${PROJECT_BINARY_DIR}/data/kiblo-eggs.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/data/kiblo-eggs.6.gz DESTINATION share/man/man6)

foreach(size ${KIBLO_ICON_SIZES})
  install(FILES "${PROJECT_SOURCE_DIR}/content/AppIcon/Icon ${size}.png" DESTINATION share/icons/hicolor/${size}x${size}/apps
    RENAME ${KIBLO_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/content/AppIcon/Icon.svg DESTINATION share/icons/hicolor/scalable/apps
  RENAME ${KIBLO_APP_ID}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kiblo-eggs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "surprise-egg game for young children")
set(CPACK_PACKAGE_DESCRIPTION "A child picks a theme, taps an egg until it cracks, and the toy inside pops out
with a cheer and joins an album. Played with the mouse or a touch screen; a kiosk
mode keeps it full screen until a parent quits it.")
set(CPACK_PACKAGE_CONTACT "Kiblo maintainers <maintainers@kiblo.example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KIBLO_HOMEPAGE})
# The libraries come from the binaries (dpkg-shlibdeps); the font is opened by path at run
# time, so no binary names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
