# The release. Its version is project()'s, written nowhere else; the release
# history is packaging/changelog's, newest entry first, and that entry must be
# this version's. From the changelog come the release's date
# (ZORVEL_RELEASE_EPOCH, which dates the manual pages), the package it names
# (ZORVEL_CHANGELOG_PACKAGE, which the .deb checks) and the AppStream
# metadata's releases (ZORVEL_METAINFO_RELEASES, every entry's version and
# date). A new version changes project(... VERSION ...) and adds its entry at
# the top of the changelog.
set(_zorvel_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_zorvel_changelog})

# Each entry: "PACKAGE (VERSION) DISTRIBUTION; ..." first, " -- MAINTAINER  DATE" last.
file(STRINGS ${_zorvel_changelog} _zorvel_entry_lines REGEX "^([a-z0-9.+-]+ \\(| -- )")
set(_zorvel_versions)
set(ZORVEL_METAINFO_RELEASES "")
foreach(_line IN LISTS _zorvel_entry_lines)
  if(_line MATCHES "^([a-z0-9.+-]+) \\(([^)]+)\\) ")
    if(NOT _zorvel_versions AND NOT DEFINED ZORVEL_CHANGELOG_PACKAGE)
      set(ZORVEL_CHANGELOG_PACKAGE ${CMAKE_MATCH_1})
    endif()
    set(_zorvel_version ${CMAKE_MATCH_2})
  elseif(_line MATCHES "^ -- .*>  (.+)$" AND DEFINED _zorvel_version)
    execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" "+%F %s"
                    OUTPUT_VARIABLE _zorvel_when OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE " " ";" _zorvel_when "${_zorvel_when}")
    list(GET _zorvel_when 0 _zorvel_day)
    if(NOT _zorvel_versions)
      list(GET _zorvel_when 1 ZORVEL_RELEASE_EPOCH)
    endif()
    list(APPEND _zorvel_versions ${_zorvel_version})
    string(APPEND ZORVEL_METAINFO_RELEASES
           "    <release version=\"${_zorvel_version}\" date=\"${_zorvel_day}\"/>\n")
    unset(_zorvel_version)
  endif()
endforeach()

if(NOT _zorvel_versions)
  message(FATAL_ERROR "packaging/changelog: no entry with its version and date")
endif()
list(GET _zorvel_versions 0 _zorvel_latest)
if(NOT _zorvel_latest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: the latest entry is version ${_zorvel_latest}, "
                      "the project's is ${PROJECT_VERSION}: add the new version's entry at its top")
endif()
