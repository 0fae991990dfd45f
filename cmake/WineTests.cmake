# Registers the GoogleTest cases of a Windows test program with CTest. The cases are
# listed when CTest runs (under Wine, through the cross-compiling emulator), not at
# build time, so building never needs Wine.
#   vk_add_wine_tests(target prefix [RESOURCE_LOCK name] [ENVIRONMENT VAR=value...])
# Wine hands a program only some of the Unix environment (not names starting VK_), so
# variables for the tests are named VELKARIS_*.
#
# The 32-bit build registers one CTest test per test suite, not per case: on our
# machines it runs under qemu-i386, where every process start translates Wine's loader,
# USER and X driver set-up anew (seconds of emulated code), so one process per case
# would spend most of the run starting processes. A suite with a failed case fails; one
# in which a case skipped itself and none failed is reported as skipped, never as passed
# (run_test_suite.sh).
include(GoogleTest)
function(vk_add_wine_tests target prefix)
  cmake_parse_arguments(arg "" "RESOURCE_LOCK" "ENVIRONMENT" ${ARGN})
  set(props TIMEOUT 300)
  if(arg_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${arg_RESOURCE_LOCK})
  endif()
  if(arg_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # The listing and every case run through run_detached_output.sh: CTest then waits
    # for the program, not for Wine's helpers that the program started.
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/cmake/run_detached_output.sh ${CMAKE_CROSSCOMPILING_EMULATOR})
    gtest_discover_tests(${target} TEST_PREFIX ${prefix} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
      PROPERTIES ${props})
    return()
  endif()
  # Listed before each CTest run (when the program is newer than the list) by
  # WineSuiteDiscovery.cmake, which CTest includes.
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
  file(GENERATE OUTPUT ${base}_include.cmake CONTENT
"set(vk_program [==[$<TARGET_FILE:${target}>]==])
set(vk_emulator [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])
set(vk_prefix [==[${prefix}]==])
set(vk_tests_file [==[${base}_tests.cmake]==])
set(vk_resource_lock [==[${arg_RESOURCE_LOCK}]==])
set(vk_environment [==[${arg_ENVIRONMENT}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/WineSuiteDiscovery.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()
