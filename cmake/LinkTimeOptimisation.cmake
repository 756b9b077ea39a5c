# Link-time optimisation of the console's hot path: inlining across the
# engine's, the printers' and the driver's files takes about a sixth of the
# instructions a number costs. Native GNU builds in the optimised
# configurations only, where the toolchain links it as configured: clang with
# GNU ld would need the gold plugin, and the cross and browser builds keep
# their plain links. A program that links these libraries without link-time
# optimisation of its own still links them (GCC's driver always loads the
# plugin).
include(CheckIPOSupported)

function(zorvel_link_time_optimisation)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CROSSCOMPILING)
    return()
  endif()
  check_ipo_supported(RESULT supported OUTPUT reason LANGUAGES CXX)
  if(NOT supported)
    message(STATUS "No link-time optimisation: ${reason}")
    return()
  endif()
  set_target_properties(${ARGN} PROPERTIES INTERPROCEDURAL_OPTIMIZATION_RELEASE ON
                                           INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO ON)
endfunction()
