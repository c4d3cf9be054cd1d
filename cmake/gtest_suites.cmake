# Run after a test executable is built: lists its test cases and registers one ctest test per suite, so a
# test run prints one short line per suite rather than one line per (long, sentence-like) case name.
# Inputs: TEST_EXECUTABLE, TEST_TARGET, CTEST_FILE, WORKING_DIRECTORY, TIMEOUT (for the listing),
# TEST_TIMEOUT (seconds each suite may run: a hang, say a lost callback, fails the run instead of stalling it),
# TEST_ENVIRONMENT (NAME=VALUE settings for every suite; may be empty).
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${listing_errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(environment "")
if(TEST_ENVIRONMENT)
  set(environment " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]")
endif()
set(script "")
foreach(line IN LISTS lines)
  # Suites start in column 0 ("Stores/StoreContract.  # TypeParam = ..."); their cases are indented.
  if(line MATCHES "^([^ ]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
      " LABELS [==[${TEST_TARGET}]==] TIMEOUT ${TEST_TIMEOUT} SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]"
      "${environment})\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
