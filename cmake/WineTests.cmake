# Registers the GoogleTest cases of a Windows test program with CTest. The cases are
# listed when CTest runs (under Wine, through the cross-compiling emulator), not at
# build time, so building never needs Wine.
#   vk_add_wine_tests(target prefix [RESOURCE_LOCK name])
include(GoogleTest)
function(vk_add_wine_tests target prefix)
  cmake_parse_arguments(arg "" "RESOURCE_LOCK" "" ${ARGN})
  set(props TIMEOUT 300)
  if(arg_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${arg_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${target} TEST_PREFIX ${prefix} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ${props})
endfunction()
