# Lists the test program's tests twice and fails when the two listings differ (a name or a
# printed parameter that changes from run to run: a pointer, padding, a temporary path) or
# when a parameterised case is named by its index or printed as raw bytes (a parameter type
# without a PrintTo, a suite without a name generator; see tests/TestNames.h).
# Usage: cmake -DTEST_EXE=path/to/sl_tests -P check_test_names.cmake
foreach(run 1 2)
  execute_process(COMMAND "${TEST_EXE}" --gtest_list_tests OUTPUT_VARIABLE listing${run} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${TEST_EXE} --gtest_list_tests failed (${rc})")
  endif()
endforeach()
if(NOT listing1 STREQUAL listing2)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/tests_listed_1.txt" "${listing1}")
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/tests_listed_2.txt" "${listing2}")
  message(FATAL_ERROR "the test listing changes between runs; compare tests_listed_1.txt and tests_listed_2.txt in "
                      "${CMAKE_CURRENT_BINARY_DIR}")
endif()
string(REPLACE "\n" ";" lines "${listing1}")
set(bad "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  [^ ]*/[0-9]+( |$)" OR line MATCHES "-byte object <")
    string(APPEND bad "\n${line}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "cases named by index or printed as bytes (give the parameter a PrintTo and the suite "
                      "sltest::PrintedName()):${bad}")
endif()
