# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it.

install(TARGETS storagecount RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/storagecount/help)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The menu entry and the icon it and the window show.
configure_file(${CMAKE_SOURCE_DIR}/resources/storagecount.desktop.in
  ${CMAKE_BINARY_DIR}/${STORAGECOUNT_APP_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${STORAGECOUNT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/storagecount.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${STORAGECOUNT_APP_ID}.svg)

# The manual page, made from the program's own --help and that of every
# command, so it lists exactly what the program takes.
find_program(HELP2MAN help2man REQUIRED)
set(MAN_PAGE ${CMAKE_BINARY_DIR}/storagecount.1.gz)
add_custom_command(OUTPUT ${MAN_PAGE}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/manpage.sh $<TARGET_FILE:storagecount> ${MAN_PAGE}
  DEPENDS storagecount ${CMAKE_SOURCE_DIR}/scripts/manpage.sh VERBATIM)
add_custom_target(storagecount_manpage ALL DEPENDS ${MAN_PAGE})
install(FILES ${MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# cpack packs what has been built (the program and its manual page) rather
# than first building every test program too.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME storagecount)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "storagecount maintainers <maintainers@users.noreply.c-seed-893077b8.example>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links are found by dpkg-shlibdeps (among them
# the counting server's: Qt's HTTP server, zxing-cpp, OpenSSL); Qt loads the
# rest at run time: the window system and SVG plugins, the TLS plugin of
# the counting server (in libqt6network6), the icon theme the commands draw from.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libqt6network6, adwaita-icon-theme")
# Qt's Nynorsk texts, its Wayland plugin (XWayland serves without it), and
# the desktop's opener of help pages, logs and workbooks.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "lagertelling / stock-taking for a Norwegian business system
Tell varer per lager og lokasjon for et tellepunkt, se lagerbeholdning og
differanse ved hver linje, les inn tellefiler og håndterminaler, nulltell
det som ikke ble telt, og lagre differansene som lagerjusteringer under
systemlåsen. Firmaet ligger i SQLite eller på en PostgreSQL-server.

Count items per storage and location for a count moment, see book stock and
difference beside each line, read count files and hand-held terminals, zero
count what was not counted, and save the differences as stock adjustments
under the system lock. The company lives in SQLite or on a PostgreSQL server.")
include(CPack)
