# Packages: `cpack` in a build directory makes a .deb on Linux and a .zip on
# Windows, from what `cmake --install` installs.
set(CPACK_PACKAGE_NAME "zorvel-keycalc")
set(CPACK_PACKAGE_VENDOR "ZORVEL key code calculator developers")
set(CPACK_PACKAGE_CONTACT "maintainers@users.noreply.example")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Key codes of telephone numbers for the ZORVEL access-control unit")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "zorvel-keycalc-${PROJECT_VERSION}-windows-x64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The window's stand-in for "MS Sans Serif" (FreeSans, with Cyrillic).
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-freefont-ttf")
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)
