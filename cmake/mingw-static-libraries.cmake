# Read after the platform's own files (CMAKE_USER_MAKE_RULES_OVERRIDE, set by
# mingw-common.cmake): find_library finds static archives only, so every library but the
# system's own is linked into the program (see mingw-common.cmake).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
