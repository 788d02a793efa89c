# Cross-builds for Windows 10 and later, x64, with Debian's mingw-w64 (GCC 12, posix threads), and
# runs the programs it builds (ctest, gtest_discover_tests) under Wine.
#
#   cmake -B build-windows/project -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH="build-windows/qt;build-windows/gtest" -DQT_HOST_PATH=/usr
#
# Every folder of CMAKE_PREFIX_PATH (Qt, GoogleTest, built for Windows) is searched for packages and
# libraries, and its bin/ is on the PATH of the programs that Wine runs, so that they find the DLLs.
# windows.sh starts the resident wineserver and the display before a build and stops them after.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KIRLAT_MINGW_TRIPLET x86_64-w64-mingw32)

# The posix thread model: GCC 12's win32 model has no std::thread, std::mutex or std::jthread.
set(CMAKE_C_COMPILER ${KIRLAT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KIRLAT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KIRLAT_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${KIRLAT_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${KIRLAT_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# Windows 10 is the oldest the program runs on: its API is there to be used without looking it up.
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00")
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00")

# libgcc, libstdc++ and winpthread linked into every program and DLL, so that no DLL of mingw's has
# to be shipped beside them: what they import is Windows' own (check with objdump -p).
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static")
endforeach()

# Libraries, headers and packages for Windows only; programs (moc, gzip, perl) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KIRLAT_MINGW_TRIPLET})
# A folder named by CMAKE_PREFIX_PATH is a root too: paths already under a root are not re-rooted.
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  get_filename_component(prefix "${prefix}" ABSOLUTE)
  list(APPEND CMAKE_FIND_ROOT_PATH "${prefix}")
endforeach()
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Nor may pkg-config answer with the host's libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${KIRLAT_MINGW_TRIPLET}/lib/pkgconfig)

# ctest and gtest_discover_tests run what the build made under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/wine-emulator.cmake)
