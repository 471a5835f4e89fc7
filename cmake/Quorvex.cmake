# Shared build helpers.

# Warnings for the system's own code.
function(qx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# qx_add_test(NAME <binary> LABEL <label> SOURCES <files...> [LIBS <libs...>]
#             [ENV <VAR=value...>] [WORKING_DIRECTORY <dir>])
# One GoogleTest binary per subsystem; its cases are registered with ctest
# under the subsystem's label. Test binaries land in build/tests.
function(qx_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL;WORKING_DIRECTORY" "SOURCES;LIBS;ENV" ${ARGN})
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
  set(env "QX_BIN_DIR=${QX_BIN_DIR}" "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${T_ENV})
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
