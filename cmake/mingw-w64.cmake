# Cross-builds the Windows .exe files with MinGW-w64 (posix threads) on Linux
# and runs them under Wine (tests, ctest) through a private Wine prefix kept in
# the build tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_zorvel_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_zorvel_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_zorvel_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_zorvel_triple}-windres)
set(CMAKE_AR ${_zorvel_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_zorvel_triple}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${_zorvel_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static C and C++ runtimes: the .exe files import only Windows system DLLs.
# Unused functions and data are dropped at link time; MinSizeRel also strips.
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--gc-sections")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-s")

# Resource scripts (.rc) need windres enabled as a language of the project.
set(CMAKE_PROJECT_zorvel-keycode_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/WindowsProject.cmake)

# Header-only libraries installed for the host (CLI11, nlohmann/json) are
# made visible to the cross compiler without the host's /usr/include.
get_property(_zorvel_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT _zorvel_try_compile)
  include(${CMAKE_CURRENT_LIST_DIR}/HostHeaderOnly.cmake)
  zorvel_host_header_only(PACKAGE CLI11 DIR CLI TARGET CLI11::CLI11 BINARY_DIR ${CMAKE_BINARY_DIR})
  zorvel_host_header_only(PACKAGE nlohmann_json DIR nlohmann TARGET nlohmann_json::nlohmann_json
                          BINARY_DIR ${CMAKE_BINARY_DIR})
endif()

# ctest runs the test .exe files through Wine with a prefix in the build tree
# (scripts/test-windows.sh starts its server first). Google Test cases are
# listed when ctest runs, not after each link, so building needs no Wine.
get_filename_component(_zorvel_source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_zorvel_source_dir}/scripts/wine-run.sh --build-dir
                                  ${CMAKE_BINARY_DIR})
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
