set(CMAKE_C_COMPILER ${VK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VK_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Libraries cross-built by scripts/setup.sh (libpng) live in the build tree.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_CURRENT_LIST_DIR}/../build/deps/win64)
else()
  list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_CURRENT_LIST_DIR}/../build/deps/win32)
endif()

# Only static archives are found, never import libraries (libz.dll.a and the like): a
# program linked against one imports that library's DLL, which Windows does not ship.
# Wine brings some of them (zlib1.dll), so such a program runs under Wine and is refused
# on Windows. The platform's own files set the suffixes after this file is read, so the
# setting goes in a rules-override file, which CMake reads after them. The system's own
# DLLs are linked by name (-lkernel32), which this leaves alone.
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/mingw-static-libraries.cmake)
