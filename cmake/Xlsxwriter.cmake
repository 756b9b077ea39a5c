# libxlsxwriter, the workbook writer, as the target xlsxwriter::xlsxwriter in
# every build.
#
# Natively it is Debian's libxlsxwriter-dev (through its pkg-config file). No
# cross-built one is packaged, so the Windows (MinGW-w64) and web (Emscripten)
# builds compile Debian's source package of the same version with their own
# toolchain: its original tarball, fetched once into the build folder
# (downloads/) and checked against the SHA-256 that the package's .dsc gives
# before it is unpacked. The package carries no patches to the sources (its
# debian/ folder only builds it as a shared library), so the tarball is the
# whole of it. It needs zlib: MinGW-w64's is Debian's libz-mingw-w64-dev;
# Emscripten's own zlib is a port that it downloads unchecked, so the web
# build compiles Debian's zlib source package the same way as libxlsxwriter.
if(TARGET xlsxwriter::xlsxwriter)
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(xlsxwriter REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
  add_library(xlsxwriter::xlsxwriter ALIAS PkgConfig::xlsxwriter)
  return()
endif()

include(ExternalProject)
set(_xlsx_downloads ${CMAKE_BINARY_DIR}/downloads)
set(_xlsx_prefix ${CMAKE_BINARY_DIR}/deps)
set(_xlsx_debian http://deb.debian.org/debian/pool/main)
# The build type and the toolchain of this build, for each library built here.
set(_xlsx_cmake_args -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
                     -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
                     -DBUILD_SHARED_LIBS=OFF)
file(MAKE_DIRECTORY ${_xlsx_prefix}/include)
# The project is C++ only; its flags for this build type are C's too.
string(TOUPPER "${CMAKE_BUILD_TYPE}" _xlsx_build_type)
set(_xlsx_c_flags "${CMAKE_CXX_FLAGS_${_xlsx_build_type}}")

if(EMSCRIPTEN)
  # Debian 12's zlib 1:1.2.13.dfsg-1; only its static library is built.
  set(_zlib_library ${_xlsx_prefix}/lib/libz.a)
  ExternalProject_Add(
    zlib_source
    URL ${_xlsx_debian}/z/zlib/zlib_1.2.13.dfsg.orig.tar.bz2
    URL_HASH SHA256=71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1
    DOWNLOAD_DIR ${_xlsx_downloads}
    DOWNLOAD_EXTRACT_TIMESTAMP OFF
    PREFIX ${CMAKE_BINARY_DIR}/zlib
    INSTALL_DIR ${_xlsx_prefix}
    # Built as Debian builds it, by its own configure script (its CMake
    # file wants the Windows resources that the Debian tarball leaves out).
    BUILD_IN_SOURCE ON
    CONFIGURE_COMMAND
      ${CMAKE_COMMAND} -E env CC=${CMAKE_C_COMPILER} AR=${CMAKE_AR} RANLIB=${CMAKE_RANLIB}
                              "CFLAGS=${_xlsx_c_flags}"
      <SOURCE_DIR>/configure --static --prefix=<INSTALL_DIR>
    BUILD_COMMAND make libz.a
    INSTALL_COMMAND make install
    BUILD_BYPRODUCTS ${_zlib_library})
  file(MAKE_DIRECTORY ${_xlsx_prefix}/lib)
  add_library(xlsxwriter_zlib STATIC IMPORTED GLOBAL)
  set_target_properties(xlsxwriter_zlib PROPERTIES IMPORTED_LOCATION ${_zlib_library})
  add_dependencies(xlsxwriter_zlib zlib_source)
  set(_zlib_target xlsxwriter_zlib)
  set(_zlib_include ${_xlsx_prefix}/include)
  set(_zlib_depends zlib_source)
else()
  # Debian's libz-mingw-w64-dev, linked statically like everything else.
  set(ZLIB_USE_STATIC_LIBS ON)
  find_package(ZLIB REQUIRED)
  get_target_property(_zlib_library ZLIB::ZLIB IMPORTED_LOCATION)
  set(_zlib_target ZLIB::ZLIB)
  set(_zlib_include ${ZLIB_INCLUDE_DIRS})
  set(_zlib_depends)
endif()

# Debian 12's libxlsxwriter 1.1.4-2, the version of its libxlsxwriter-dev.
set(_xlsx_library ${_xlsx_prefix}/lib/libxlsxwriter.a)
ExternalProject_Add(
  xlsxwriter_source
  URL ${_xlsx_debian}/libx/libxlsxwriter/libxlsxwriter_1.1.4.orig.tar.gz
  URL_HASH SHA256=b379eb35fdd9c653ebe72485b9c992f612c7ea66f732784457997d6e782f619b
  DOWNLOAD_DIR ${_xlsx_downloads}
  DOWNLOAD_EXTRACT_TIMESTAMP OFF
  PREFIX ${CMAKE_BINARY_DIR}/xlsxwriter
  INSTALL_DIR ${_xlsx_prefix}
  CMAKE_ARGS ${_xlsx_cmake_args} -DCMAKE_INSTALL_LIBDIR=lib -DZLIB_LIBRARY=${_zlib_library}
             -DZLIB_INCLUDE_DIR=${_zlib_include}
  DEPENDS ${_zlib_depends}
  BUILD_BYPRODUCTS ${_xlsx_library})
add_library(xlsxwriter::xlsxwriter STATIC IMPORTED GLOBAL)
set_target_properties(
  xlsxwriter::xlsxwriter
  PROPERTIES IMPORTED_LOCATION ${_xlsx_library} INTERFACE_INCLUDE_DIRECTORIES
                                                  ${_xlsx_prefix}/include
             INTERFACE_LINK_LIBRARIES ${_zlib_target})
add_dependencies(xlsxwriter::xlsxwriter xlsxwriter_source)
