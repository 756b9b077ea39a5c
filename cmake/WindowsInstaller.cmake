# Run by cpack's External generator (cmake/Packaging.cmake) once it has
# installed the project into its staging folder: builds the Windows installer
# package, CPACK_PACKAGE_FILE_NAME.msi, with wixl from
# packaging/zorvel-keycalc.wxs.in. Every file installed at the top of the
# staging folder goes into the package, as into the zip; the names, the
# version and the links come from the CPack configuration, so that
# `cpack -R VERSION` makes the package of another version.

if(NOT CPACK_ZORVEL_WIXL)
  message(FATAL_ERROR "wixl not found: it builds the .msi (scripts/setup.sh windows installs it)")
endif()
# The installer compares versions as MAJOR.MINOR.BUILD: 255, 255 and 65535 at most.
if(NOT CPACK_PACKAGE_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" OR CMAKE_MATCH_1 GREATER 255
   OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 65535)
  message(FATAL_ERROR "version '${CPACK_PACKAGE_VERSION}' cannot be a Windows installer's: "
                      "it takes MAJOR.MINOR.BUILD, at most 255.255.65535")
endif()

# xml_text(OUT VALUE): VALUE as text for an XML attribute.
function(xml_text out value)
  string(REPLACE "&" "&amp;" value "${value}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  string(REPLACE "\"" "&quot;" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

xml_text(ZORVEL_MSI_PRODUCT "${CPACK_PACKAGE_INSTALL_DIRECTORY}")
xml_text(ZORVEL_MSI_VERSION "${CPACK_PACKAGE_VERSION}")
xml_text(ZORVEL_MSI_MANUFACTURER "${CPACK_PACKAGE_VENDOR}")
xml_text(ZORVEL_MSI_SUMMARY "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
xml_text(ZORVEL_MSI_HELP_LINK "${CPACK_PACKAGE_HOMEPAGE_URL}")
xml_text(ZORVEL_MSI_CONTACT "${CPACK_PACKAGE_CONTACT}")

# wixl takes no absolute source paths: it runs in the package's work folder,
# and the staged files and the icon are named from there.
set(_work ${CPACK_TOPLEVEL_DIRECTORY})
file(COPY_FILE ${CPACK_ZORVEL_MSI_ICON} ${_work}/ProgramIcon.ico)
set(ZORVEL_MSI_ICON ProgramIcon.ico)

# One <File> for each file installed; file ids are the names made identifiers.
file(RELATIVE_PATH _stage ${_work} ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB _installed RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT _installed)
set(_files "")
foreach(_name IN LISTS _installed)
  if(IS_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY}/${_name})
    message(FATAL_ERROR "${_name}: the .msi takes files at the top of the installation only")
  endif()
  string(MAKE_C_IDENTIFIER "${_name}" _id)
  xml_text(_source "${_stage}/${_name}")
  list(APPEND _files "<File Id=\"${_id}\" Source=\"${_source}\"/>")
endforeach()
string(JOIN "\n              " ZORVEL_MSI_FILES ${_files})
if(NOT CPACK_ZORVEL_MSI_SHORTCUT_TARGET IN_LIST _installed)
  message(FATAL_ERROR "${CPACK_ZORVEL_MSI_SHORTCUT_TARGET}, the Start menu shortcut's program, "
                      "is not installed")
endif()
string(MAKE_C_IDENTIFIER "${CPACK_ZORVEL_MSI_SHORTCUT_TARGET}" ZORVEL_MSI_SHORTCUT_FILE_ID)

set(_wxs ${_work}/${CPACK_PACKAGE_FILE_NAME}.wxs)
set(_msi ${_work}/${CPACK_PACKAGE_FILE_NAME}.msi)
configure_file(${CPACK_ZORVEL_MSI_SOURCE} ${_wxs} @ONLY)
execute_process(COMMAND ${CPACK_ZORVEL_WIXL} --arch x64 --output ${_msi} ${_wxs}
                WORKING_DIRECTORY ${_work} COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${_msi})
