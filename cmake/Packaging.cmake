# Packages: `cpack` in a build directory makes a .deb on Linux, and a .zip and
# an .msi on Windows, from what `cmake --install` installs. All carry the
# licence.
set(CPACK_PACKAGE_NAME "zorvel-keycalc")
set(CPACK_PACKAGE_VENDOR "ZORVEL key code calculator developers")
set(CPACK_PACKAGE_CONTACT "ZORVEL key code calculator maintainers <maintainers@zorvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Key codes of telephone numbers for the ZORVEL access-control unit")
set(CPACK_PACKAGE_DESCRIPTION [[
Shows, for a telephone number, the key code that the ZORVEL access-control
unit derives from it under its jumpers 4 and 5, in all six output modes
(DS1990, Wiegand 26, 34, 37, 40 and 42), in hexadecimal and decimal, live on
every keystroke.

The package holds the calculator window, zorvel-keycalc, and its console
front end, zorvel-keycode, which gives the same results for batches and
scripts as a table, CSV or JSON Lines.]])
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zorvel.example/keycalc/")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # The zip to carry anywhere; with the window, the installer package too.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "zorvel-keycalc-${PROJECT_VERSION}-windows-x64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  if(TARGET zorvel-keycalc)
    # CPack's External generator installs into a staging folder, as for the
    # zip, and runs cmake/WindowsInstaller.cmake there, which builds the .msi
    # with wixl (and leaves CPack's description of the package, a .json,
    # beside it).
    list(APPEND CPACK_GENERATOR External)
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/WindowsInstaller.cmake)
    find_program(ZORVEL_WIXL wixl)
    set(CPACK_ZORVEL_WIXL "${ZORVEL_WIXL}")
    set(CPACK_ZORVEL_MSI_SOURCE ${PROJECT_SOURCE_DIR}/packaging/zorvel-keycalc.wxs.in)
    set(CPACK_ZORVEL_MSI_ICON ${PROJECT_SOURCE_DIR}/res/MAINICON.ico)
    # The Start menu shortcut's program.
    set(CPACK_ZORVEL_MSI_SHORTCUT_TARGET zorvel-keycalc${CMAKE_EXECUTABLE_SUFFIX})
    # The product: its name in Apps & features and the Start menu, and its
    # folder in %LOCALAPPDATA%\Programs.
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "${PROJECT_DESCRIPTION}")
    # `cmake --build --preset windows --target msi`: the .msi alone, from the
    # programs built.
    add_custom_target(msi
      COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -G External
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      COMMENT "Windows installer package (wixl)"
      USES_TERMINAL VERBATIM)
    add_dependencies(msi zorvel-keycalc zorvel-keycode)
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CPACK_PACKAGE_HOMEPAGE_URL}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The window's stand-in for "MS Sans Serif" (FreeSans, with Cyrillic), and
  # Qt's platform plugins, which libqt6gui6 only recommends (Debian 12 puts
  # the X plugin in libqt6gui6 itself; a system that splits it out still
  # gets it). Wayland's comes as a recommendation: on X or XWayland the
  # window opens without it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-freefont-ttf, qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

  find_program(ZORVEL_GZIP gzip REQUIRED)

  # Debian's documentation folder is named after the package.
  set(_zorvel_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
  set(_zorvel_pkg_dir ${CMAKE_BINARY_DIR}/packaging)

  # The licence as a machine-readable copyright file: the notice's holder and
  # the terms come from LICENSE, each line of the terms indented by one space
  # and an empty line written " .".
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE _zorvel_licence)
  if(NOT _zorvel_licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the terms")
  endif()
  set(_zorvel_copyright ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" _zorvel_licence_terms)
  string(REPLACE "\n\n" "\n.\n" _zorvel_licence_terms "${_zorvel_licence_terms}")
  string(REPLACE "\n" "\n " _zorvel_licence_terms " ${_zorvel_licence_terms}")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${_zorvel_pkg_dir}/copyright @ONLY)

  # The changelog's entries (cmake/Release.cmake) are this package's.
  if(NOT ZORVEL_CHANGELOG_PACKAGE STREQUAL CPACK_PACKAGE_NAME)
    message(FATAL_ERROR "packaging/changelog: the latest entry is of package "
                        "'${ZORVEL_CHANGELOG_PACKAGE}', not ${CPACK_PACKAGE_NAME}")
  endif()
  include(ManPages)
  file(MAKE_DIRECTORY ${_zorvel_pkg_dir})
  add_custom_command(
    OUTPUT ${_zorvel_pkg_dir}/changelog.gz
    COMMAND ${ZORVEL_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${_zorvel_pkg_dir}/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${_zorvel_pkg_dir}/changelog.gz)

  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${_zorvel_pkg_dir}/copyright
                ${_zorvel_pkg_dir}/changelog.gz
          DESTINATION ${_zorvel_docdir})
endif()

include(CPack)
