# Installing and packaging.
#
#   cmake --install build [--prefix DIR]   the program, dozevuz-tool, the icon
#                                          and (Linux) the desktop entry and
#                                          the multipoint file types
#   cd build && cpack                      a .deb (Linux) or a .dmg with the
#                                          application bundle (macOS)
include(GNUInstallDirs)

set(DZ_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS dozevuz-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET DOZevuz)
  install(TARGETS DOZevuz
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)
endif()

if(UNIX AND NOT APPLE)
  set(DZ_DOC ${CMAKE_INSTALL_DATADIR}/doc/dozevuz)
  if(TARGET DOZevuz)
    install(FILES ${DZ_PACKAGING}/linux/dozevuz.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/src/resources/DOZevuz.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME dozevuz.png)
    install(FILES ${DZ_PACKAGING}/linux/dozevuz-mime.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME dozevuz.xml)
  endif()
  # Debian's place for the copyright and the compressed change log; the
  # manual pages, compressed as well.
  find_program(DZ_GZIP gzip)
  if(DZ_GZIP)
    execute_process(COMMAND ${DZ_GZIP} -9nc ${DZ_PACKAGING}/linux/changelog
      OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz)
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${DZ_DOC})
    set(DZ_MANS dozevuz-tool)
    if(TARGET DOZevuz)
      list(APPEND DZ_MANS DOZevuz)
    endif()
    foreach(man ${DZ_MANS})
      execute_process(COMMAND ${DZ_GZIP} -9nc ${DZ_PACKAGING}/linux/${man}.1
        OUTPUT_FILE ${PROJECT_BINARY_DIR}/${man}.1.gz)
      install(FILES ${PROJECT_BINARY_DIR}/${man}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
  endif()
  install(FILES ${DZ_PACKAGING}/linux/copyright DESTINATION ${DZ_DOC})
endif()

set(CPACK_PACKAGE_NAME dozevuz)
set(CPACK_PACKAGE_VENDOR "DOZevuz developers")
set(CPACK_PACKAGE_CONTACT "DOZevuz developers <dev@dozevuz.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop companion of a low-frequency field meter")
set(CPACK_PACKAGE_DESCRIPTION
  "Views the logs of the hand-held low-frequency field meter (graph, statistics,\ncomments, audio comments, export and printing), shows its multipoint\nmeasurements, writes its configuration file and offers the batch tool\ndozevuz-tool for scripts.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY DOZevuz)
set(CPACK_STRIP_FILES ON)

if(APPLE)
  set(CPACK_GENERATOR DragNDrop)
  set(CPACK_DMG_VOLUME_NAME DOZevuz)
  set(CPACK_PACKAGE_ICON ${PROJECT_SOURCE_DIR}/src/resources/DOZevuz.icns)
  # The bundle carries the Qt frameworks it needs.
  find_program(DZ_MACDEPLOYQT macdeployqt HINTS ${Qt6_DIR}/../../../bin)
  if(DZ_MACDEPLOYQT AND TARGET DOZevuz)
    install(CODE "execute_process(COMMAND \"${DZ_MACDEPLOYQT}\" \"\${CMAKE_INSTALL_PREFIX}/DOZevuz.app\")")
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://dozevuz.example.org/")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # dozevuz-tool plot draws offscreen; the desktop entry's types come from
  # shared-mime-info
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, fonts-dejavu-core")
  # Without dpkg-shlibdeps CPack only warns and makes a package that depends
  # on nothing: the packaging stops instead (scripts/setup installs both).
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/dzdebtools.cmake)
endif()

include(CPack)
