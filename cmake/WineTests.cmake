# Registers the GoogleTest cases of a Windows test program with CTest. The cases are
# listed when CTest runs (under Wine, through the cross-compiling emulator), not at
# build time, so building never needs Wine.
#   vk_add_wine_tests(target prefix [RESOURCE_LOCK name] [ENVIRONMENT VAR=value...])
# Wine hands a program only some of the Unix environment (not names starting VK_), so
# variables for the tests are named VELKARIS_*.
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
  gtest_discover_tests(${target} TEST_PREFIX ${prefix} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ${props})
endfunction()
