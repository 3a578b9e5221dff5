# trawlix_version: the generated header with the project's version, for every program that shows it.
configure_file(${CMAKE_SOURCE_DIR}/cmake/Version.h.in ${CMAKE_BINARY_DIR}/generated/Version.h @ONLY)
add_library(trawlix_version INTERFACE)
target_include_directories(trawlix_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
