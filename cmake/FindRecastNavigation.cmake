# Debian's recast package ships neither a CMake config nor a pkg-config file: find its headers and
# libraries and give them imported targets, RecastNavigation::Recast and RecastNavigation::Detour.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(Recast_LIBRARY Recast)
find_library(Detour_LIBRARY Detour)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastNavigation
  REQUIRED_VARS RECAST_INCLUDE_DIR Recast_LIBRARY Detour_LIBRARY)
if(RecastNavigation_FOUND)
  foreach(lib Recast Detour)
    if(NOT TARGET RecastNavigation::${lib})
      add_library(RecastNavigation::${lib} UNKNOWN IMPORTED)
      set_target_properties(RecastNavigation::${lib} PROPERTIES IMPORTED_LOCATION ${${lib}_LIBRARY}
                            INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
    endif()
  endforeach()
endif()
