# Header-only libraries: CLI11 for the console's command line, nlohmann/json
# for the printers' JSON strings. A cross build cannot see the host's
# /usr/include, so the folders its toolchain file lists in
# ZORVEL_HOST_HEADER_ONLY are linked into the build tree and only they are
# shared.
find_package(CLI11 CONFIG QUIET)
find_package(nlohmann_json 3 CONFIG QUIET)
if(NOT TARGET CLI11::CLI11 OR NOT TARGET nlohmann_json::nlohmann_json)
  set(_zorvel_host_include ${CMAKE_BINARY_DIR}/host-include)
  foreach(_dir IN LISTS ZORVEL_HOST_HEADER_ONLY)
    if(NOT EXISTS ${_zorvel_host_include}/${_dir} AND IS_DIRECTORY /usr/include/${_dir})
      file(MAKE_DIRECTORY ${_zorvel_host_include})
      file(CREATE_LINK /usr/include/${_dir} ${_zorvel_host_include}/${_dir} SYMBOLIC)
    endif()
  endforeach()
endif()

add_library(zorvel_cli11 INTERFACE)
add_library(zorvel_json INTERFACE)
if(TARGET CLI11::CLI11)
  target_link_libraries(zorvel_cli11 INTERFACE CLI11::CLI11)
else()
  target_include_directories(zorvel_cli11 SYSTEM INTERFACE ${_zorvel_host_include})
endif()
if(TARGET nlohmann_json::nlohmann_json)
  target_link_libraries(zorvel_json INTERFACE nlohmann_json::nlohmann_json)
else()
  target_include_directories(zorvel_json SYSTEM INTERFACE ${_zorvel_host_include})
endif()
