# The calculator window: entry point and form unit on top of the layer.
# The form unit is an object library so that the window tests use the very
# same form (and its embedded definition) as the program.
add_library(zorvel_form OBJECT ${PROJECT_SOURCE_DIR}/Unit1.cpp ${PROJECT_SOURCE_DIR}/Unit1.h)
target_include_directories(zorvel_form PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zorvel_form PUBLIC vcl keycode)
vcl_embed(zorvel_form FORMS ${PROJECT_SOURCE_DIR}/Unit1.dfm
          RESOURCES MAINICON ${PROJECT_SOURCE_DIR}/res/MAINICON.ico)
zorvel_warnings(zorvel_form)

add_executable(zorvel-keycalc WIN32 ${PROJECT_SOURCE_DIR}/Project1.cpp)
target_link_libraries(zorvel-keycalc PRIVATE zorvel_form)
# What the program says about itself (--help, --version, no display).
configure_file(${PROJECT_SOURCE_DIR}/res/zorvel-keycalc.version.in
               ${CMAKE_CURRENT_BINARY_DIR}/zorvel-keycalc.version @ONLY)
vcl_embed(zorvel-keycalc RESOURCES VERSIONINFO ${CMAKE_CURRENT_BINARY_DIR}/zorvel-keycalc.version)
zorvel_warnings(zorvel-keycalc)
# On Windows the backend adds the program's .rc (manifest, MAINICON, version)
# to WIN32 executables itself (vcl/win32/CMakeLists.txt); the resource
# compiler does not track the files the .rc names.
if(CMAKE_RC_COMPILER_LOADED)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/res/Project1.rc PROPERTIES
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/res/zorvel-keycalc.manifest;${PROJECT_SOURCE_DIR}/res/MAINICON.ico")
endif()

install(TARGETS zorvel-keycalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT WIN32)
  # The AppStream metadata, with its releases from the changelog (Release.cmake),
  # and none written by hand beside them.
  set(_zorvel_metainfo_in ${PROJECT_SOURCE_DIR}/res/${ZORVEL_DESKTOP_ID}.metainfo.xml.in)
  file(READ ${_zorvel_metainfo_in} _zorvel_template)
  if(_zorvel_template MATCHES "<release ")
    message(FATAL_ERROR "res/${ZORVEL_DESKTOP_ID}.metainfo.xml.in: a <release> written by hand; "
                        "the releases come from packaging/changelog")
  endif()
  set(_zorvel_metainfo ${CMAKE_CURRENT_BINARY_DIR}/${ZORVEL_DESKTOP_ID}.metainfo.xml)
  configure_file(${_zorvel_metainfo_in} ${_zorvel_metainfo} @ONLY)
  install(FILES ${PROJECT_SOURCE_DIR}/res/${ZORVEL_DESKTOP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${_zorvel_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
