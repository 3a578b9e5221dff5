# cpack -G DEB (scripts/package): trawlix_VERSION_ARCH.deb from the install rules, its
# dependencies computed by dpkg-shlibdeps from the programs' shared libraries.
set(TRAWLIX_MAINTAINER "Trawlix developers <trawlix@morvane.invalid>"
  CACHE STRING "The package's maintainer, name and address")

# The package's changelog, named as Debian names a native package's: one entry for this
# version, dated its release day, signed by the maintainer.
execute_process(COMMAND date -R -u -d ${TRAWLIX_RELEASE_DATE}
  OUTPUT_VARIABLE TRAWLIX_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
configure_file(${TRAWLIX_DATA}/debian/changelog.in ${TRAWLIX_DATA_OUT}/changelog @ONLY)
add_custom_command(OUTPUT ${TRAWLIX_DATA_OUT}/changelog.gz
  COMMAND ${GZIP} -9nf -k ${TRAWLIX_DATA_OUT}/changelog
  DEPENDS ${TRAWLIX_DATA_OUT}/changelog
  COMMENT "Compressing the changelog" VERBATIM)
add_custom_target(trawlix_changelog ALL DEPENDS ${TRAWLIX_DATA_OUT}/changelog.gz)
install(FILES ${TRAWLIX_DATA_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trawlix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trawlix)
set(CPACK_PACKAGE_VENDOR Morvane)
set(CPACK_PACKAGE_CONTACT ${TRAWLIX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find text in many files and view or rework what is found")
# Debian shows the long description as it stands: lines within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Trawlix searches many directories at once for the files that hold a text,
each search on its own thread with its own progress window, and shows each
file found in a fast read-only viewer with line numbers, find, line selection,
saving and printing, and tools for files of fixed-length records.
trawlix-cli runs the same search and file loading from a shell.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TRAWLIX_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-mime names the desktop's editor for Open in Editor, xdg-open the file manager.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
