# The Debian package: cpack -G DEB in a Release build (preset "package")
# writes bramvel_<version>_amd64.deb, laid out as Debian lays out games.
# Its dependencies are those dpkg-shlibdeps finds in the binary plus what the
# game loads by name at run time.

set(BRAMVEL_PACKAGE_MAINTAINER "Команда разработчиков игры «Брамвель» <bramvel@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bramvel)
set(CPACK_PACKAGE_VENDOR "Команда разработчиков игры «Брамвель»")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # bramvel_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRAMVEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack indents the lines after the first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "arcade game: bounce the ball and destroy the cubes
A single-player arcade game with a Russian interface. A ball on a grid of
square cells bounces off the walls and off a paddle moved with the arrow
keys, and destroys the cubes of a figure loaded from a small text file.
Clearing a figure wins the tour, speeds the ball up and brings the next
figure; letting the ball past the paddle ends the game, and the board that
was left is kept as a numbered figure file. Every run is written to an
event log in the player's data folder.
.
In a Wayland session the game runs natively where the compositor frames
its windows (KWin, sway); under GNOME, whose compositor neither frames nor
places them, it runs through XWayland so that GNOME frames its windows and
its dialogs open in the centre of the screen. QT_QPA_PLATFORM or -platform
chooses otherwise.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by name, so invisible to shlibdeps: the faces the windows ask for
# (platform/FontFaces.h), the sound library and the sound theme the message
# box plays, and Qt's Russian texts. The X11 platform plugin comes with Qt
# Gui's own package, which shlibdeps names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2 | fonts-liberation, libcanberra0, sound-theme-freedesktop, qt6-translations-l10n")
# Where the desktop session is Wayland and its compositor frames windows,
# the game runs there natively with Qt's Wayland plugin; without the plugin,
# or under a compositor that frames none (GNOME's), it runs on X through the
# session's XWayland (platform/SessionPlatform.h).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What Debian wants of every package: a copyright file and a changelog,
# compressed like the manual page (resources/).
set(package_doc ${CMAKE_CURRENT_BINARY_DIR}/package-doc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../resources/debian/changelog.in ${package_doc}/changelog @ONLY)
add_custom_command(
  OUTPUT ${package_doc}/changelog.gz
  COMMAND gzip -9nf -k ${package_doc}/changelog
  DEPENDS ${package_doc}/changelog
  VERBATIM)
add_custom_target(bramvel_package_doc ALL DEPENDS ${package_doc}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${package_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The game has no home page. Where this release's AppStream warns of that
# (1.0, Debian 13) and its lintian reports the metainfo's validation (Debian
# 13's does, 12's knows no such report and would call the override an
# error), the package says why it is so.
set(metainfo ${PROJECT_SOURCE_DIR}/resources/ru.bramvel.bramvel.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metainfo})
execute_process(COMMAND appstreamcli validate --no-net ${metainfo} OUTPUT_VARIABLE appstream_report ERROR_QUIET)
execute_process(COMMAND lintian-explain-tags appstream-metadata-validation-failed RESULT_VARIABLE lintian_explained
                OUTPUT_QUIET ERROR_QUIET)
if(appstream_report MATCHES "url-homepage-missing" AND lintian_explained EQUAL 0)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME bramvel)
endif()

include(CPack)
