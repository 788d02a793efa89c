# Included by the mingw-w64 toolchain: runs the Windows programs of a build under Wine, through
# tools/windows/wine-run.sh, for ctest and for gtest_discover_tests (which lists a test program's
# tests by running it at build time).
#
# The wrapper sets Wine up the way the tests need it, whoever calls ctest (see its comments), and
# puts the bin/ folder of every CMAKE_PREFIX_PATH entry (Qt, GoogleTest) on the Windows PATH, so
# that a program finds the DLLs it was linked with. The Wine prefix is KIRLAT_WINE_PREFIX: by
# default build-windows/wine beside the build folder, shared by every build there.
if(NOT CMAKE_BINARY_DIR OR CMAKE_BINARY_DIR MATCHES "/CMakeFiles/CMakeScratch/|/CMakeFiles/CMakeTmp")
  return()   # a try_compile: nothing of it is run
endif()
if(NOT KIRLAT_WINE_PREFIX)
  get_filename_component(KIRLAT_WINE_PREFIX "${CMAKE_BINARY_DIR}/../wine" ABSOLUTE)
endif()
set(KIRLAT_WINE_PREFIX "${KIRLAT_WINE_PREFIX}" CACHE PATH "The Wine prefix that the build's programs run in")
set(kirlat_wine_dlls "")
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  get_filename_component(prefix "${prefix}" ABSOLUTE)
  string(APPEND kirlat_wine_dlls ":${prefix}/bin")
endforeach()
string(REGEX REPLACE "^:" "" kirlat_wine_dlls "${kirlat_wine_dlls}")
get_filename_component(kirlat_wine_run "${CMAKE_CURRENT_LIST_DIR}/../tools/windows/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${kirlat_wine_run};--prefix;${KIRLAT_WINE_PREFIX};--dlls;${kirlat_wine_dlls}")
