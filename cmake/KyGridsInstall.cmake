# cmake --install: the public headers, both libraries, a CMake package
# (find_package(KyGrids), target KyGrids::kygrids) and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KY_PACKAGE_VERSION 0.1.0)
set(KY_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KyGrids)

foreach(lib kyplatform kygrids)
  target_include_directories(${lib} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()
install(TARGETS kyplatform kygrids EXPORT KyGridsTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/kygrids/include/ ${PROJECT_SOURCE_DIR}/platform/include/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT KyGridsTargets NAMESPACE KyGrids:: DESTINATION ${KY_CMAKE_DIR})

# Static libraries: the package finds what kyplatform links to itself.
set(KY_WITH_SDL2 ${SDL2_FOUND})
if(SDL2_FOUND AND X11_FOUND)
  set(KY_WITH_X11 TRUE)
else()
  set(KY_WITH_X11 FALSE)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KyGridsConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/KyGridsConfig.cmake
                              INSTALL_DESTINATION ${KY_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KyGridsConfigVersion.cmake
                                 VERSION ${KY_PACKAGE_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KyGridsConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/KyGridsConfigVersion.cmake
        DESTINATION ${KY_CMAKE_DIR})

if(KY_WITH_X11)
  set(KY_PC_REQUIRES "pangocairo fontconfig harfbuzz sdl2 x11")
elseif(KY_WITH_SDL2)
  set(KY_PC_REQUIRES "pangocairo fontconfig harfbuzz sdl2")
else()
  set(KY_PC_REQUIRES "pangocairo fontconfig harfbuzz")
endif()
file(RELATIVE_PATH KY_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kygrids.pc.in ${CMAKE_CURRENT_BINARY_DIR}/kygrids.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kygrids.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
