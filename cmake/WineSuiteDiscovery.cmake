# Run by CTest: lists the GoogleTest cases of one Windows test program (under Wine) and
# registers one test per case, or per suite (vk_per_suite), each run by run_test_suite.sh.
# A good listing is kept beside the program and made again only when the program is
# newer; a failed or empty one is never kept: one failing test says why, and the next
# CTest run lists again.
# Inputs: vk_program, vk_emulator, vk_launcher (commands put before the runner; may be
# empty), vk_prefix, vk_per_suite, vk_tests_file, vk_log_dir, vk_timeout,
# vk_resource_lock and vk_environment (either may be empty).
set(vk_runner "${CMAKE_CURRENT_LIST_DIR}/run_test_suite.sh")
set(vk_failed_file "${vk_tests_file}.failed")

# Adds to `out` the test NAME running the cases that FILTER selects.
macro(vk_register_test name filter)
  string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" log_name "${name}")
  set(test "[==[${name}]==]")
  set(command "")
  foreach(word IN LISTS vk_launcher)
    string(APPEND command " [==[${word}]==]")
  endforeach()
  # The runner stops the program first, so that its output is still shown.
  math(EXPR runner_timeout "${vk_timeout} - 20")
  string(APPEND out
    "add_test(${test}${command} /bin/sh [==[${vk_runner}]==] ${runner_timeout} [==[${vk_log_dir}/${log_name}.log]==]"
    " [==[${vk_emulator}]==] [==[${vk_program}]==] [==[${filter}]==])\n"
    "set_tests_properties(${test} PROPERTIES TIMEOUT ${vk_timeout} SKIP_REGULAR_EXPRESSION [==[velkaris: skipped:]==])\n")
  # Tests that share a lock run one after another. Without timings of an earlier run (a
  # fresh clone) CTest takes tests in the order they were added, which left that chain,
  # the longest part of the run, to the end with nothing beside it; a high cost starts it
  # first, and the other tests fill the second slot beside it.
  if(vk_resource_lock)
    string(APPEND out "set_tests_properties(${test} PROPERTIES RESOURCE_LOCK [==[${vk_resource_lock}]==] COST 1000)\n")
  endif()
  if(vk_environment)
    string(APPEND out "set_tests_properties(${test} PROPERTIES ENVIRONMENT [==[${vk_environment}]==])\n")
  endif()
endmacro()

if(NOT EXISTS "${vk_tests_file}" OR "${vk_program}" IS_NEWER_THAN "${vk_tests_file}")
  file(REMOVE "${vk_tests_file}" "${vk_failed_file}")
  # Through run_detached_output.sh: CTest's pipe is not handed to Wine's helpers.
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/run_detached_output.sh" "${vk_emulator}" "${vk_program}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 300)
  string(REPLACE "\r" "" listing "${listing}")
  string(REPLACE ";" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(out "")
  set(suite "")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end with a dot, case lines are indented;
    # parameterised ones carry a "# TypeParam" or "# GetParam()" comment.
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
      set(suite "${CMAKE_MATCH_1}")
      if(vk_per_suite)
        vk_register_test("${vk_prefix}${suite}" "${suite}.*")
      endif()
    elseif(NOT vk_per_suite AND suite AND line MATCHES "^  ([A-Za-z0-9_/]+)")
      vk_register_test("${vk_prefix}${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(status EQUAL 0 AND out)
    file(WRITE "${vk_tests_file}" "${out}")
  else()
    if(status EQUAL 0)
      set(status "no test listed")
    endif()
    string(REPLACE "]==]" "" errors "${errors}")
    file(WRITE "${vk_failed_file}"
      "add_test([==[${vk_prefix}listing]==] /bin/sh -c [==[echo 'listing the tests of ${vk_program} failed (${status}): ${errors}'; exit 1]==])\n")
  endif()
endif()
if(EXISTS "${vk_tests_file}")
  include("${vk_tests_file}")
else()
  include("${vk_failed_file}")
  # Listed again at the next run, whatever the program's age.
  file(REMOVE "${vk_failed_file}")
endif()
