# TRAWLIX_SANITIZE=address builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# TRAWLIX_SANITIZE=thread with ThreadSanitizer. No recovery: the first report ends the program
# with a failing status, so a report fails the test that caused it.
set(TRAWLIX_SANITIZE "" CACHE STRING "Sanitizers to build with: address (ASan + UBSan) or thread")
set_property(CACHE TRAWLIX_SANITIZE PROPERTY STRINGS "" address thread)

if(TRAWLIX_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(TRAWLIX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TRAWLIX_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TRAWLIX_SANITIZE is address, thread or empty, not ${TRAWLIX_SANITIZE}")
endif()

# TRAWLIX_FUZZ=ON (clang only) builds the fuzz targets of fuzz/: everything is compiled with
# coverage for libFuzzer and with AddressSanitizer + UndefinedBehaviorSanitizer.
option(TRAWLIX_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(TRAWLIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TRAWLIX_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  if(NOT TRAWLIX_SANITIZE STREQUAL "")
    message(FATAL_ERROR "TRAWLIX_FUZZ brings its own sanitizers; leave TRAWLIX_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
