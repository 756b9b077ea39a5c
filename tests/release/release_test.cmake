# cmake/Release.cmake over small changelogs: the AppStream releases are every
# entry's, newest first, dated by the UTC day; the release's date is the
# newest entry's; the configure step stops, saying why, when the newest entry
# is not the project's version (a version bumped in project() alone) or when
# there is no entry.
#   cmake -DRELEASE_CMAKE=cmake/Release.cmake -DWORK_DIR=DIR -P tests/release/release_test.cmake
cmake_minimum_required(VERSION 3.25)

# One case, in a cmake of its own (a FATAL_ERROR ends only it): what
# Release.cmake sets, one variable a line.
if(DEFINED CASE_DIR)
  set(PROJECT_SOURCE_DIR ${CASE_DIR})
  include(${RELEASE_CMAKE})
  message("package=${ZORVEL_CHANGELOG_PACKAGE}")
  message("epoch=${ZORVEL_RELEASE_EPOCH}")
  message("releases=\n${ZORVEL_METAINFO_RELEASES}")
  return()
endif()

set(_maintainer "ZORVEL key code calculator maintainers <maintainers@zorvel.example>")
set(_v110 "zorvel-keycalc (1.1.0) unstable; urgency=medium\n\n  * Next.\n\n -- ${_maintainer}  Fri, 01 Jan 2027 09:00:00 +0000\n")
set(_v100 "zorvel-keycalc (1.0.0) unstable; urgency=medium\n\n  * First.\n\n -- ${_maintainer}  Tue, 15 Dec 2026 12:00:00 +0000\n")
# Past midnight east of Greenwich, the day before in UTC.
set(_v101_east "zorvel-keycalc (1.0.1) unstable; urgency=low\n\n  * Fix.\n\n -- ${_maintainer}  Fri, 01 Jan 2027 01:00:00 +0300\n")

# NAME | PROJECT VERSION | CHANGELOG (its entries, variables joined by ",") | WHAT THE OUTPUT HOLDS (regex) | 0 or 1 (fails)
set(_cases
  "one release|1.0.0|_v100|package=zorvel-keycalc\nepoch=1797336000\nreleases=\n    <release version=\"1.0.0\" date=\"2026-12-15\"/>\n|0"
  "two releases, newest first|1.1.0|_v110,_v100|epoch=1798794000\nreleases=\n    <release version=\"1.1.0\" date=\"2027-01-01\"/>\n    <release version=\"1.0.0\" date=\"2026-12-15\"/>\n|0"
  "a date east of UTC|1.0.1|_v101_east,_v100|<release version=\"1.0.1\" date=\"2026-12-31\"/>|0"
  "version bumped in project() alone|1.1.0|_v100|the latest entry is version 1.0.0, the project's is[ \n]+1.1.0|1"
  "newest entry not first|1.1.0|_v100,_v110|the latest entry is version 1.0.0|1"
  "no entry|1.0.0||no entry with its version and date|1")

set(_failures 0)
set(_index 0)
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _case "${_case}")
  list(GET _case 0 _name)
  list(GET _case 1 _version)
  list(GET _case 2 _entries)
  list(GET _case 3 _expected)
  list(GET _case 4 _fails)
  string(REPLACE "," ";" _entries "${_entries}")
  set(_changelog "")
  foreach(_entry IN LISTS _entries)
    if(_changelog)
      string(APPEND _changelog "\n")
    endif()
    string(APPEND _changelog "${${_entry}}")
  endforeach()
  math(EXPR _index "${_index} + 1")
  set(_dir ${WORK_DIR}/case-${_index})
  file(WRITE ${_dir}/packaging/changelog "${_changelog}")
  # In a time zone ahead of UTC, where a local date would be the day after.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=ZZZ-10 ${CMAKE_COMMAND} -DCASE_DIR=${_dir} -DPROJECT_VERSION=${_version}
            -DRELEASE_CMAKE=${RELEASE_CMAKE} -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(_status EQUAL 0)
    set(_failed 0)
  else()
    set(_failed 1)
  endif()
  if(NOT _failed EQUAL _fails OR NOT _out MATCHES "${_expected}")
    message("FAIL: ${_name}: status ${_status}, output:\n${_out}")
    math(EXPR _failures "${_failures} + 1")
  else()
    message("ok: ${_name}")
  endif()
endforeach()
if(_failures GREATER 0)
  message(FATAL_ERROR "${_failures} case(s) failed")
endif()
