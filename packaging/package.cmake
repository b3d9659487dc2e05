# Debian packages of the game: `cpack -G DEB` in a build folder gives
# quorvale_<version>_<arch>.deb for the build's architecture (arm64 from the
# arm64 preset). The layout is Debian's for games: the binary in /usr/games,
# the content in /usr/share/games/quorvale.
set(qv_doc share/doc/quorvale)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${qv_doc})
# Debian wants it compressed without a time stamp, so the package is the same
# from build to build.
set(qv_changelog ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${qv_changelog} COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/packaging/changelog)
install(FILES ${qv_changelog} DESTINATION ${qv_doc})
set(qv_manual ${CMAKE_BINARY_DIR}/quorvale.6.gz)
execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/quorvale.6
                OUTPUT_FILE ${qv_manual} COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/packaging/quorvale.6)
install(FILES ${qv_manual} DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT
    "Quorvale maintainers <maintainers@users.noreply.c-seed-5e63ad8a.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person survival horror for touch-screen phones")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "You slipped out of the world into an endless maze of yellow rooms. Walk
through dim levels, pick up what you find, open doors, keypads and lifts,
read what others left behind, and hide from and flee what hunts you.

Played with the fingers on a phone's screen, or with mouse and keyboard or
a game controller; in Chinese or English.")
set(CPACK_STRIP_FILES ON)
# SDL opens these at run time, so the linker never sees them: EGL and GL ES
# (a phone's driver offers no desktop GL), and a font with the Chinese glyphs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libegl1, libgles2, libegl-mesa0 | libegl-vendor, libgl1-mesa-dri, fonts-wqy-microhei | fonts-noto-cjk, libopenal-data")
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
include(CPack)

if(QV_TESTS)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " package_emulator)
  add_test(NAME package
           COMMAND ${CMAKE_SOURCE_DIR}/tests/scripts/package_test.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_CPACK_COMMAND} "${package_emulator}")
endif()
