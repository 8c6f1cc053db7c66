# The libraries, their headers, the CMake package PmbusModel and pmbusmodel.pc. The tree can be moved.
include(CMakePackageConfigHelpers)

set(header_dir ${CMAKE_INSTALL_INCLUDEDIR}/pmbusmodel)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/PmbusModel)

install(TARGETS kiv kivpattern pmbussiblings pmbusmodel EXPORT PmbusModel)
install(DIRECTORY runtime/Kiv pattern siblings model generic replication DESTINATION ${header_dir}
  FILES_MATCHING PATTERN "*.h" REGEX "model/(Vornel|InvPmbus)(/Module)?\\.h$" EXCLUDE)
install(FILES model/Vornel.h model/InvPmbus.h DESTINATION ${header_dir})

install(EXPORT PmbusModel NAMESPACE PmbusModel:: FILE PmbusModelConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(PmbusModelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PmbusModelConfigVersion.cmake DESTINATION ${package_dir})

file(RELATIVE_PATH pc_to_headers
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR}/pmbusmodel)
configure_file(cmake/pmbusmodel.pc.in pmbusmodel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pmbusmodel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
