# Shared build helpers: one place for warnings and test registration.

function(orvex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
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
    ORVEX_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/data")
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
endfunction()
