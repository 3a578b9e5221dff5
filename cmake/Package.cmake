# cpack -G DEB (scripts/package): trawlix_VERSION_ARCH.deb from the install rules, its
# dependencies computed by dpkg-shlibdeps from the programs' shared libraries.
set(TRAWLIX_PACKAGE_CONTACT "Trawlix developers <trawlix@localhost>"
  CACHE STRING "The package's maintainer, name and address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trawlix)
set(CPACK_PACKAGE_VENDOR Morvane)
set(CPACK_PACKAGE_CONTACT ${TRAWLIX_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find text in many files and view or rework what is found")
set(CPACK_PACKAGE_DESCRIPTION
  "Trawlix searches many directories at once for the files that hold a text, each search on
its own thread with its own progress window, and shows each file found in a fast read-only
viewer with line numbers, find, line selection, saving and printing, and tools for files of
fixed-length records. trawlix-cli runs the same search and file loading from a shell.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-mime names the desktop's editor for Open in Editor, xdg-open the file manager.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
