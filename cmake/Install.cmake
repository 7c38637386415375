# Installs the libraries, headers, TableGen sources, driver and CMake package.

include(CMakePackageConfigHelpers)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/RYL)

install(TARGETS KorvoPlatform RYLDialect RYLTransforms ryl-opt
        EXPORT RYLTargets)
install(EXPORT RYLTargets NAMESPACE RYL:: DESTINATION ${package_dir})

foreach(root ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  install(DIRECTORY ${root}/include/ryl ${root}/platform/include/korvo
          TYPE INCLUDE
          FILES_MATCHING PATTERN *.h PATTERN *.h.inc PATTERN *.td
          PATTERN CMakeFiles EXCLUDE)
endforeach()

configure_package_config_file(cmake/RYLConfig.cmake.in RYLConfig.cmake
                              INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(RYLConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/RYLConfig.cmake
              ${PROJECT_BINARY_DIR}/RYLConfigVersion.cmake
        DESTINATION ${package_dir})
