# Shared build helpers: one place for warnings and test registration.

function(orvex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# The environment and label every test runs with: the tests' own font
# configuration, and the suite (the folder under tests/ it lives in) so that
# `ctest -L unit` and the summary of test.sh can pick a suite.
function(orvex_test_properties out)
  get_filename_component(suite ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(${out} LABELS ${suite} ENVIRONMENT "FONTCONFIG_FILE=${ORVEX_TEST_FONTCONFIG}" PARENT_SCOPE)
endfunction()

# orvex_test(NAME name SOURCES ... [LIBS ...])
# Builds a GoogleTest executable and registers every test case with CTest.
function(orvex_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  orvex_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE orvex_core GTest::gtest GTest::gtest_main ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    ORVEX_TESTDATA_DIR="${ORVEX_TESTDATA_DIR}"
    ORVEX_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/data"
    ORVEX_TEST_FONTCONFIG="${ORVEX_TEST_FONTCONFIG}")
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  orvex_test_properties(props)
  # Parameterised tests are named by their name generators, not by values.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${props})
endfunction()
