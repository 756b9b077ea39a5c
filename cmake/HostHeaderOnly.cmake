# Makes header-only libraries installed for the host (/usr/include/<dir>)
# visible to a cross compiler without putting the host's /usr/include on its
# include path: each folder is linked into <build>/host-include, and a package
# configuration in <build>/host-packages/<Package> defines the same imported
# target as the host's package does, so find_package() works unchanged.
#   zorvel_host_header_only(PACKAGE CLI11 DIR CLI TARGET CLI11::CLI11)
function(zorvel_host_header_only)
  cmake_parse_arguments(arg "" "PACKAGE;DIR;TARGET;BINARY_DIR" "" ${ARGN})
  set(include_dir ${arg_BINARY_DIR}/host-include)
  set(package_dir ${arg_BINARY_DIR}/host-packages/${arg_PACKAGE})
  file(MAKE_DIRECTORY ${include_dir} ${package_dir})
  if(NOT EXISTS ${include_dir}/${arg_DIR})
    file(CREATE_LINK /usr/include/${arg_DIR} ${include_dir}/${arg_DIR} SYMBOLIC)
  endif()
  file(WRITE ${package_dir}/${arg_PACKAGE}Config.cmake
       "if(NOT TARGET ${arg_TARGET})\n"
       "  add_library(${arg_TARGET} INTERFACE IMPORTED)\n"
       "  set_target_properties(${arg_TARGET} PROPERTIES\n"
       "    INTERFACE_INCLUDE_DIRECTORIES \"${include_dir}\")\n"
       "endif()\n"
       "set(${arg_PACKAGE}_INCLUDE_DIRS \"${include_dir}\")\n"
       "set(${arg_PACKAGE}_FOUND TRUE)\n")
  # The host package's version file, so that version requests still match.
  foreach(root /usr/share/cmake /usr/lib/cmake /usr/share/${arg_PACKAGE}/cmake)
    foreach(name ${arg_PACKAGE}ConfigVersion.cmake ${arg_PACKAGE}-config-version.cmake)
      if(EXISTS ${root}/${arg_PACKAGE}/${name})
        configure_file(${root}/${arg_PACKAGE}/${name}
                       ${package_dir}/${arg_PACKAGE}ConfigVersion.cmake COPYONLY)
      endif()
    endforeach()
  endforeach()
  set(${arg_PACKAGE}_DIR ${package_dir} CACHE PATH "" FORCE)
endfunction()
