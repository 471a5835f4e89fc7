# Shared build helpers.

# Warnings for the system's own code.
function(qx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# qx_add_component_library(<name> <sources...>)
# A library of the system's components. Its classes register themselves from static objects
# (QX_BEGIN_CLASS ... QX_END_CLASS) that no other code refers to, so a linker taking only the
# objects it needs from an archive would drop them, and streaming a form would not find its
# classes. The archive is <name>_archive (set it up with target_* calls on that name); <name>
# is what everyone links, in the ordinary way, and it brings the archive in whole, also when
# it comes in through another library.
function(qx_add_component_library name)
  add_library(${name}_archive STATIC ${ARGN})
  set_target_properties(${name}_archive PROPERTIES OUTPUT_NAME ${name})
  qx_warnings(${name}_archive)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
endfunction()

# qx_add_test(NAME <binary> LABEL <label> SOURCES <files...> [LIBS <libs...>]
#             [WORKING_DIRECTORY <dir>])
# The binary knows QX_BIN_DIR, QX_SOURCE_DIR and QX_TEST_SOURCE_DIR as macros,
# and qx/testsupport.h (scratch folders, the picture folder, the crash sweep);
# a test that needs an environment variable sets it itself.
# One GoogleTest binary per subsystem; its cases are registered with ctest
# under the subsystem's label. Test binaries land in build/tests.
function(qx_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL;WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} qxtestsupport GTest::gtest GTest::gtest_main)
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
  # Discovered at the end of the folder, so that calls made after this one
  # (qx_requires_pgserver) still reach every case.
  set_target_properties(${T_NAME} PROPERTIES QX_TEST_LABEL ${T_LABEL} QX_TEST_WORKDIR ${T_WORKING_DIRECTORY})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _qx_discover_tests [[${T_NAME}]])")
endfunction()

function(_qx_discover_tests name)
  get_target_property(label ${name} QX_TEST_LABEL)
  get_target_property(workdir ${name} QX_TEST_WORKDIR)
  get_target_property(pg ${name} QX_PGSERVER)
  get_target_property(xs ${name} QX_XSERVER)
  set(extra)
  if(pg AND xs)
    message(FATAL_ERROR "${name}: a test binary takes one server fixture; split it")
  elseif(pg)
    set(extra FIXTURES_REQUIRED pgserver ENVIRONMENT "QX_PGTEST_CONNFILE=${QX_PGTEST_CONNFILE}")
  elseif(xs)
    set(extra FIXTURES_REQUIRED xserver RESOURCE_LOCK xdisplay)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${workdir}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} TIMEOUT 600 ${extra})
endfunction()

# The tests' PostgreSQL server (scripts/pgserver): started by a fixture's setup
# test, stopped by its cleanup test whatever the outcome. Its libpq connection
# string is in this file while it runs.
set(QX_PGTEST_DIR ${CMAKE_BINARY_DIR}/pgtest)
set(QX_PGTEST_CONNFILE ${QX_PGTEST_DIR}/conninfo)

# qx_requires_pgserver(<test binary of qx_add_test, or a ctest test name>)
# The test's cases run with the server up and QX_PGTEST_CONNFILE naming the file
# that holds its connection string. Call it in the folder that adds the test.
function(qx_requires_pgserver name)
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  get_property(have GLOBAL PROPERTY QX_PGSERVER_FIXTURE)
  if(NOT have)
    set_property(GLOBAL PROPERTY QX_PGSERVER_FIXTURE ON)
    add_test(NAME pgserver_start COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/pgserver start ${QX_PGTEST_DIR})
    add_test(NAME pgserver_stop COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/pgserver stop ${QX_PGTEST_DIR})
    set_tests_properties(pgserver_start PROPERTIES FIXTURES_SETUP pgserver LABELS pgserver TIMEOUT 180)
    set_tests_properties(pgserver_stop PROPERTIES FIXTURES_CLEANUP pgserver LABELS pgserver TIMEOUT 120)
  endif()
  if(TARGET ${name})
    set_target_properties(${name} PROPERTIES QX_PGSERVER ON)
  else()
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED pgserver ENVIRONMENT
                                            "QX_PGTEST_CONNFILE=${QX_PGTEST_CONNFILE}")
  endif()
endfunction()

# The tests' virtual display with a window manager (scripts/xserver): started by
# a fixture's setup test, stopped by its cleanup test. The display's name is in
# this file while it runs (every test binary knows it as QX_XTEST_DISPLAYFILE).
set(QX_XTEST_DIR ${CMAKE_BINARY_DIR}/xtest)
set(QX_XTEST_DISPLAYFILE ${QX_XTEST_DIR}/display)

# qx_requires_xserver(<test binary of qx_add_test, or a ctest test name>)
# The test's cases run with the display up and QX_XTEST_DISPLAYFILE naming the
# file that holds it (qx/xsession.h reads it). Tests of real windows share one
# display, so they run one at a time (RESOURCE_LOCK xdisplay).
function(qx_requires_xserver name)
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  get_property(have GLOBAL PROPERTY QX_XSERVER_FIXTURE)
  if(NOT have)
    set_property(GLOBAL PROPERTY QX_XSERVER_FIXTURE ON)
    add_test(NAME xserver_start COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/xserver start ${QX_XTEST_DIR})
    add_test(NAME xserver_stop COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/xserver stop ${QX_XTEST_DIR})
    set_tests_properties(xserver_start PROPERTIES FIXTURES_SETUP xserver LABELS xserver TIMEOUT 120)
    set_tests_properties(xserver_stop PROPERTIES FIXTURES_CLEANUP xserver LABELS xserver TIMEOUT 60)
  endif()
  if(TARGET ${name})
    set_target_properties(${name} PROPERTIES QX_XSERVER ON)
  else()
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED xserver RESOURCE_LOCK xdisplay)
  endif()
endfunction()

# qx_add_fuzz(NAME <name> LABEL <label> SOURCES <files...> [LIBS <libs...>] CORPUS <dir>)
# A fuzz target (a file defining LLVMFuzzerTestOneInput). Always builds
# <name>_replay, which runs the corpus once as a ctest test under LABEL; with
# QX_BUILD_FUZZ and clang it also builds <name> as a libFuzzer binary for
# longer runs by hand.
function(qx_add_fuzz)
  cmake_parse_arguments(F "" "NAME;LABEL;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
  target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
  set_target_properties(${F_NAME}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(QX_BUILD_TESTS)
    add_test(NAME ${F_NAME}_corpus COMMAND ${F_NAME}_replay ${F_CORPUS})
    set_tests_properties(${F_NAME}_corpus PROPERTIES LABELS ${F_LABEL} TIMEOUT 600)
  endif()
  if(QX_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
    # fuzz/run.sh finds each target's seed corpus here.
    file(WRITE ${CMAKE_BINARY_DIR}/fuzzers/${F_NAME}.corpus "${F_CORPUS}\n")
  endif()
endfunction()
