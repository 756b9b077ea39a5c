# Included by the MinGW-w64 toolchain right after the top-level project():
# resource scripts (.rc: icon, version information) are compiled with windres
# for every target of the project.
get_property(_zorvel_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT _zorvel_try_compile)
  enable_language(RC)
endif()
