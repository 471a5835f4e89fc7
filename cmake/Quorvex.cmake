# Shared build helpers.

# Warnings for the system's own code.
function(qx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# qx_add_test(NAME <binary> LABEL <label> SOURCES <files...> [LIBS <libs...>]
#             [WORKING_DIRECTORY <dir>])
# The binary knows QX_BIN_DIR, QX_SOURCE_DIR and QX_TEST_SOURCE_DIR as macros;
# a test that needs an environment variable sets it itself.
# One GoogleTest binary per subsystem; its cases are registered with ctest
# under the subsystem's label. Test binaries land in build/tests.
function(qx_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL;WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  qx_warnings(${T_NAME})
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  # Tests find the built programs and their own fixtures through these.
  target_compile_definitions(${T_NAME} PRIVATE
    QX_BIN_DIR="${QX_BIN_DIR}"
    QX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QX_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 600)
endfunction()
