# Registers the GoogleTest cases of a Windows test program with CTest. The cases are
# listed when CTest runs (under Wine, through the cross-compiling emulator), not at
# build time, so building never needs Wine.
#   vk_add_wine_tests(target prefix [DESKTOP] [ENVIRONMENT VAR=value...])
# DESKTOP: the tests press keys, move the pointer or take the focus, so they run one at a
# time on the end-to-end display and prefix that scripts/test.sh gives them
# (run_on_e2e_desktop.sh), away from the unit tests' windows.
# Wine hands a program only some of the Unix environment (not names starting VK_), so
# variables for the tests are named VELKARIS_*.
#
# The 64-bit build registers one CTest test per case. The 32-bit build registers one per
# test suite: where it runs under qemu-i386, every process start translates Wine's
# loader, USER and X driver set-up anew (seconds of emulated code), so one process per
# case would spend most of the run starting processes. Either way run_test_suite.sh
# decides what passed: at least one case ran, none failed.
function(vk_add_wine_tests target prefix)
  cmake_parse_arguments(arg "DESKTOP" "" "ENVIRONMENT" ${ARGN})
  set(launcher "")
  set(lock "")
  if(arg_DESKTOP)
    set(launcher ${PROJECT_SOURCE_DIR}/cmake/run_on_e2e_desktop.sh)
    set(lock desktop)
  endif()
  # A whole suite's cases share one time-out, so the 32-bit build's is longer.
  set(per_suite OFF)
  set(timeout 300)
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(per_suite ON)
    set(timeout 900)
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_tests)
  file(GENERATE OUTPUT ${base}_include.cmake CONTENT
"set(vk_program [==[$<TARGET_FILE:${target}>]==])
set(vk_emulator [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])
set(vk_launcher [==[${launcher}]==])
set(vk_prefix [==[${prefix}]==])
set(vk_per_suite ${per_suite})
set(vk_tests_file [==[${base}.cmake]==])
set(vk_log_dir [==[${PROJECT_BINARY_DIR}/test-output]==])
set(vk_timeout ${timeout})
set(vk_resource_lock [==[${lock}]==])
set(vk_environment [==[${arg_ENVIRONMENT}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/WineSuiteDiscovery.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()
