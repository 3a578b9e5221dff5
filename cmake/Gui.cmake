# The windows: trawlix_gui (everything of the program but its entry point), the program itself
# and the GUI tests, which run on Qt's offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Test)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

file(GLOB_RECURSE GUI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/ui/*.h
  ${CMAKE_SOURCE_DIR}/src/search/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/text/ui/*.cpp
  ${CMAKE_SOURCE_DIR}/src/viewer/*.cpp ${CMAKE_SOURCE_DIR}/src/app/*.cpp
  ${CMAKE_SOURCE_DIR}/src/search/ui/*.h ${CMAKE_SOURCE_DIR}/src/text/ui/*.h
  ${CMAKE_SOURCE_DIR}/src/viewer/*.h ${CMAKE_SOURCE_DIR}/src/app/*.h)
list(REMOVE_ITEM GUI_SOURCES ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
file(GLOB GUI_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.qrc)

add_library(trawlix_gui STATIC ${GUI_SOURCES} ${GUI_RESOURCES})
target_link_libraries(trawlix_gui PUBLIC trawlix_core Qt6::Widgets Qt6::PrintSupport)
trawlix_warnings(trawlix_gui)

if(EXISTS ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  add_executable(trawlix ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  target_link_libraries(trawlix PRIVATE trawlix_gui trawlix_version)
  trawlix_warnings(trawlix)
endif()

file(GLOB_RECURSE GUI_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/ui/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/*.cpp ${CMAKE_SOURCE_DIR}/tests/viewer/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/search/ui/*.cpp ${CMAKE_SOURCE_DIR}/tests/text/ui/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/guisupport/*.cpp ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
if(GUI_TEST_SOURCES)
  add_executable(gui_tests ${GUI_TEST_SOURCES})
  target_include_directories(gui_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(gui_tests PRIVATE trawlix_gui Qt6::Test GTest::gtest GTest::gmock)
  trawlix_warnings(gui_tests)
  # Every test file sees the same printers for Qt types: a printer that only some files see
  # would give two different instantiations of GoogleTest's printing templates.
  target_compile_options(gui_tests PRIVATE
    -include ${CMAKE_SOURCE_DIR}/tests/guisupport/QtPrinters.h)
  # gui_tests brings its own main (tests/guisupport), which makes the QApplication.
  gtest_discover_tests(gui_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# bench_gui: the windows' benchmarks (offscreen), run on request and kept out of ctest.
file(GLOB GUI_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/gui/*.cpp)
if(TRAWLIX_BENCH AND GUI_BENCH_SOURCES)
  find_package(benchmark REQUIRED)
  add_executable(bench_gui ${GUI_BENCH_SOURCES} ${CMAKE_SOURCE_DIR}/bench/BenchFiles.cpp)
  target_include_directories(bench_gui PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(bench_gui PRIVATE trawlix_gui benchmark::benchmark)
  trawlix_warnings(bench_gui)
endif()
