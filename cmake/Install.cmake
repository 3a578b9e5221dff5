# cmake --install: the programs, and what a desktop needs to offer them: the desktop entry, the
# AppStream metainfo, the icon, the manual pages and the shell completion.
include(GNUInstallDirs)

set(TRAWLIX_APP_ID com.morvane.Trawlix)
set(TRAWLIX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TRAWLIX_DATA ${CMAKE_SOURCE_DIR}/data)
set(TRAWLIX_DATA_OUT ${CMAKE_BINARY_DIR}/data)
# Where the program's pages are published: the metainfo's and the package's homepage, and the
# screenshot that software centres show.
set(TRAWLIX_HOMEPAGE "https://morvane.invalid/trawlix" CACHE STRING "The program's homepage")
set(TRAWLIX_SCREENSHOT_URL "${TRAWLIX_HOMEPAGE}/screenshot.png"
  CACHE STRING "The main window's screenshot, a PNG on the web")

# The PNG icons are rendered from the one drawn SVG, so that every size shows the same picture.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(TRAWLIX_ICON_PNGS)
foreach(size IN LISTS TRAWLIX_ICON_SIZES)
  set(png ${TRAWLIX_DATA_OUT}/icons/${size}x${size}/${TRAWLIX_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TRAWLIX_DATA_OUT}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TRAWLIX_DATA}/icons/trawlix.svg
    DEPENDS ${TRAWLIX_DATA}/icons/trawlix.svg
    COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
  list(APPEND TRAWLIX_ICON_PNGS ${png})
endforeach()

# Manual pages carry the version and release date; installed gzipped, as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(TRAWLIX_MAN_PAGES)
foreach(page trawlix.1 trawlix-cli.1)
  configure_file(${TRAWLIX_DATA}/man/${page}.in ${TRAWLIX_DATA_OUT}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${TRAWLIX_DATA_OUT}/man/${page}.gz
    COMMAND ${GZIP} -9nf -k ${TRAWLIX_DATA_OUT}/man/${page}
    DEPENDS ${TRAWLIX_DATA_OUT}/man/${page}
    COMMENT "Compressing ${page}" VERBATIM)
  list(APPEND TRAWLIX_MAN_PAGES ${TRAWLIX_DATA_OUT}/man/${page}.gz)
endforeach()

# The shell completions are made by trawlix-cli itself from its option table, so that they
# offer every command and option it has.
set(TRAWLIX_COMPLETIONS ${TRAWLIX_DATA_OUT}/completions)
set(TRAWLIX_COMPLETION_FILES)
foreach(shell_and_file IN ITEMS "bash|trawlix-cli" "zsh|_trawlix-cli" "fish|trawlix-cli.fish")
  string(REPLACE "|" ";" shell_and_file "${shell_and_file}")
  list(GET shell_and_file 0 shell)
  list(GET shell_and_file 1 file)
  add_custom_command(OUTPUT ${TRAWLIX_COMPLETIONS}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TRAWLIX_COMPLETIONS}
    COMMAND sh -c "\"$1\" --completion ${shell} > \"$2\"" sh
      $<TARGET_FILE:trawlix-cli> ${TRAWLIX_COMPLETIONS}/${file}
    DEPENDS trawlix-cli
    COMMENT "Making the ${shell} completion" VERBATIM)
  list(APPEND TRAWLIX_COMPLETION_FILES ${TRAWLIX_COMPLETIONS}/${file})
endforeach()

configure_file(${TRAWLIX_DATA}/${TRAWLIX_APP_ID}.metainfo.xml.in
  ${TRAWLIX_DATA_OUT}/${TRAWLIX_APP_ID}.metainfo.xml @ONLY)

# The help pages, also copied beside the built program so that F1 finds them from the build.
set(TRAWLIX_HELP_PAGES index searching panes viewer editing records printing settings cli keys)
set(TRAWLIX_HELP_SOURCES)
set(TRAWLIX_HELP_BESIDE)
foreach(page IN LISTS TRAWLIX_HELP_PAGES)
  set(source ${TRAWLIX_DATA}/help/${page}.html)
  set(beside ${CMAKE_BINARY_DIR}/help/${page}.html)
  add_custom_command(OUTPUT ${beside}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${beside}
    DEPENDS ${source} VERBATIM)
  list(APPEND TRAWLIX_HELP_SOURCES ${source})
  list(APPEND TRAWLIX_HELP_BESIDE ${beside})
endforeach()

add_custom_target(trawlix_help DEPENDS ${TRAWLIX_HELP_BESIDE})
add_custom_target(trawlix_data ALL
  DEPENDS ${TRAWLIX_ICON_PNGS} ${TRAWLIX_MAN_PAGES} ${TRAWLIX_COMPLETION_FILES})
add_dependencies(trawlix_data trawlix_help)
# The window tests open the help beside them, in every build that makes them (the sanitizer
# builds make only the tests).
if(TRAWLIX_TESTS)
  add_dependencies(gui_tests trawlix_help)
endif()

# The same PNGs inside the program, as its window icon where the icon theme has none.
add_library(trawlix_icon OBJECT)
qt_add_resources(trawlix_icon trawlix_icon PREFIX /icons/app BASE ${TRAWLIX_DATA_OUT}/icons
  FILES ${TRAWLIX_ICON_PNGS})
target_link_libraries(trawlix_icon PRIVATE Qt6::Core)
target_link_libraries(trawlix PRIVATE trawlix_icon)
target_compile_definitions(trawlix PRIVATE TRAWLIX_APP_ID="${TRAWLIX_APP_ID}")

install(TARGETS trawlix trawlix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TRAWLIX_DATA}/${TRAWLIX_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TRAWLIX_DATA_OUT}/${TRAWLIX_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TRAWLIX_DATA}/icons/trawlix.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${TRAWLIX_APP_ID}.svg)
foreach(size IN LISTS TRAWLIX_ICON_SIZES)
  install(FILES ${TRAWLIX_DATA_OUT}/icons/${size}x${size}/${TRAWLIX_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${TRAWLIX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TRAWLIX_HELP_SOURCES} DESTINATION ${CMAKE_INSTALL_DATADIR}/trawlix/help)
install(FILES ${TRAWLIX_COMPLETIONS}/trawlix-cli
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${TRAWLIX_COMPLETIONS}/_trawlix-cli
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${TRAWLIX_COMPLETIONS}/trawlix-cli.fish
  DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${TRAWLIX_DATA}/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trawlix)

# The installed tree, and the package made from it, checked by the tools that read them.
if(TRAWLIX_TESTS)
  add_test(NAME install_tree
    COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check-install ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  add_test(NAME package_contents
    COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check-package ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
endif()
