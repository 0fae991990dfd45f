# Run by CTest: lists the test suites of one Windows test program (under Wine) and
# registers one test per suite, running that suite's cases in one process. The list is
# kept beside the program and made again only when the program is newer.
# Inputs: vk_program, vk_emulator, vk_prefix, vk_tests_file, vk_resource_lock and
# vk_environment (either may be empty).
if(NOT EXISTS "${vk_tests_file}" OR "${vk_program}" IS_NEWER_THAN "${vk_tests_file}")
  execute_process(COMMAND "${vk_emulator}" "${vk_program}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 300)
  if(NOT status EQUAL 0)
    # One failing test says why, in place of the suites that could not be listed.
    string(REPLACE "]==]" "" errors "${errors}")
    file(WRITE "${vk_tests_file}"
      "add_test([==[${vk_prefix}listing]==] /bin/sh -c [==[echo 'listing the tests of ${vk_program} failed (${status}): ${errors}'; exit 1]==])\n")
  else()
    string(REPLACE "\n" ";" lines "${listing}")
    set(out "")
    foreach(line IN LISTS lines)
      # Suite lines start in the first column and end with a dot, parameterised ones
      # carry a "# TypeParam" comment after it.
      if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
        set(suite "${CMAKE_MATCH_1}")
        set(name "[==[${vk_prefix}${suite}]==]")
        string(APPEND out
          "add_test(${name} /bin/sh [==[${CMAKE_CURRENT_LIST_DIR}/run_test_suite.sh]==] [==[${vk_emulator}]==] [==[${vk_program}]==] [==[${suite}]==])\n"
          "set_tests_properties(${name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)\n")
        if(vk_resource_lock)
          string(APPEND out "set_tests_properties(${name} PROPERTIES RESOURCE_LOCK [==[${vk_resource_lock}]==])\n")
        endif()
        if(vk_environment)
          string(APPEND out "set_tests_properties(${name} PROPERTIES ENVIRONMENT [==[${vk_environment}]==])\n")
        endif()
      endif()
    endforeach()
    file(WRITE "${vk_tests_file}" "${out}")
  endif()
endif()
include("${vk_tests_file}")
