# Shared build helpers: one place for warnings and test registration.

function(orvex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ORVEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The environment and label every test runs with: the tests' own font
# configuration, and the suite (the folder under tests/ it lives in) so that
# `ctest -L unit` and the summary of test.sh can pick a suite.
function(orvex_test_properties out)
  get_filename_component(suite ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(${out} LABELS ${suite} ENVIRONMENT "FONTCONFIG_FILE=${ORVEX_TEST_FONTCONFIG};LANG=C.UTF-8;LC_ALL=C.UTF-8"
      PARENT_SCOPE)
endfunction()

# orvex_test_in_russian(name command...): the whole program once more on a
# Russian desktop (ru_RU.UTF-8, decimal comma), labelled `ru`.
function(orvex_test_in_russian name)
  add_test(NAME ${name}.ru_RU COMMAND ${ARGN})
  set_tests_properties(${name}.ru_RU PROPERTIES LABELS ru
    ENVIRONMENT "FONTCONFIG_FILE=${ORVEX_TEST_FONTCONFIG};LANG=ru_RU.UTF-8;LC_ALL=ru_RU.UTF-8;QT_QPA_PLATFORM=offscreen")
endfunction()

# orvex_test(NAME name SOURCES ... [LIBS ...])
# Builds a GoogleTest executable and registers every test case with CTest.
function(orvex_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  orvex_warnings(${T_NAME})
  if(NOT TARGET orvex_test_main)
    add_library(orvex_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
    target_link_libraries(orvex_test_main PUBLIC GTest::gtest)
    orvex_warnings(orvex_test_main)
  endif()
  target_link_libraries(${T_NAME} PRIVATE orvex_core orvex_test_main ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    ORVEX_TESTDATA_DIR="${ORVEX_TESTDATA_DIR}"
    ORVEX_TEST_FONTCONFIG="${ORVEX_TEST_FONTCONFIG}")
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  orvex_test_properties(props)
  # Parameterised tests are named by their name generators, not by values.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${props})
  orvex_test_in_russian(${T_NAME} ${T_NAME})
endfunction()

# orvex_soname(out library): the name the dynamic loader knows `library` by
# (its DT_SONAME), for opening it with dlopen. The first path of a list counts.
function(orvex_soname out library)
  list(GET library 0 path)
  execute_process(COMMAND objdump -p "${path}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc ERROR_QUIET)
  if(rc EQUAL 0 AND dump MATCHES "SONAME +([^ \n]+)")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    get_filename_component(name "${path}" NAME)
    set(${out} "${name}" PARENT_SCOPE)
  endif()
endfunction()

# orvex_static_archives(out name...): the static archive of each library
# name (pkg-config's --static list), or nothing at all when one is missing,
# so the caller falls back to the shared libraries. The C runtime's own
# libraries stay shared.
function(orvex_static_archives out)
  set(archives "")
  foreach(name IN LISTS ARGN)
    if(name MATCHES "^(m|dl|pthread|rt|c)$")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "ORVEX_STATIC_${name}" var)
    find_library(${var} NAMES lib${name}.a)
    if(NOT ${var})
      message(STATUS "No static ${name}: orvex-cli links the shared libraries")
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    list(APPEND archives ${${var}})
  endforeach()
  list(REMOVE_DUPLICATES archives)
  set(${out} ${archives} PARENT_SCOPE)
endfunction()

# orvex_build_time_table(NAME name GENERATOR source.cpp INCLUDED_BY file.cpp COMMENT text)
# Builds the tool orvex_<name>_generator from source.cpp, runs it to write
# generated/<name>.inc in the current build folder, and lets file.cpp of
# orvex_core #include "<name>.inc": values computed once, at build time,
# instead of at every start of the program.
#
# A cross build (the browser's) runs the tools built for this machine from
# ORVEX_HOST_TOOLS, so both builds get the same tables to the last bit.
function(orvex_build_time_table)
  cmake_parse_arguments(T "" "NAME;GENERATOR;INCLUDED_BY;COMMENT" "" ${ARGN})
  set(tool orvex_${T_NAME}_generator)
  if(CMAKE_CROSSCOMPILING)
    if(NOT EXISTS "${ORVEX_HOST_TOOLS}/${tool}")
      message(FATAL_ERROR "A cross build needs ${tool} built for this machine in ORVEX_HOST_TOOLS (${ORVEX_HOST_TOOLS})")
    endif()
    set(run "${ORVEX_HOST_TOOLS}/${tool}")
  else()
    add_executable(${tool} ${T_GENERATOR})
    orvex_warnings(${tool})
    set_target_properties(${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
    set(run ${tool})
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(table ${folder}/${T_NAME}.inc)
  add_custom_command(
    OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${run} ${table}
    DEPENDS ${run}
    COMMENT "${T_COMMENT}"
    VERBATIM)
  add_custom_target(orvex_${T_NAME}_table DEPENDS ${table})
  add_dependencies(orvex_core orvex_${T_NAME}_table)
  target_include_directories(orvex_core PRIVATE ${folder})
  set_source_files_properties(${T_INCLUDED_BY} TARGET_DIRECTORY orvex_core PROPERTIES OBJECT_DEPENDS ${table})
endfunction()
