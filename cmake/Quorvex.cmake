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
  _qx_test_options(${T_NAME})
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  # Tests find the built programs and their own fixtures through these: paths
  # below the build folder, found at run time from the binary's own place
  # (qx/testpaths.h), so that the command line holds no absolute path.
  file(RELATIVE_PATH to_bin ${CMAKE_BINARY_DIR} ${QX_BIN_DIR})
  file(RELATIVE_PATH to_source ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  file(RELATIVE_PATH to_test_source ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${T_NAME} PRIVATE
    "QX_BIN_DIR=qx::test::TreePath(\"${to_bin}\")"
    "QX_SOURCE_DIR=qx::test::TreePath(\"${to_source}\")"
    "QX_TEST_SOURCE_DIR=qx::test::TreePath(\"${to_test_source}\")")
  # Discovered at the end of the folder, so that calls made after this one
  # (qx_requires_pgserver) still reach every case.
  set_target_properties(${T_NAME} PROPERTIES QX_TEST_LABEL ${T_LABEL} QX_TEST_WORKDIR ${T_WORKING_DIRECTORY})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _qx_discover_tests [[${T_NAME}]])")
endfunction()

# qx_test_file_definition(<test binary> <MACRO> <target>)
# Defines MACRO in the test binary as the path of the target's file (a library
# the test loads), found at run time like the paths of qx_add_test.
function(qx_test_file_definition test macro target)
  target_compile_definitions(${test} PRIVATE
    "${macro}=qx::test::TreePath(\"$<PATH:RELATIVE_PATH,$<TARGET_FILE:${target}>,${CMAKE_BINARY_DIR}>\")")
endfunction()

# What the test binaries' own code compiles with: unoptimised in the Check
# build (the code under test stays optimised), and position-independent as
# Qt's users must be, so that every test unit takes the one precompiled header.
function(_qx_test_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Check>:-O0> -fPIC)
endfunction()

# The headers every test unit starts with, precompiled once for all test
# binaries: GoogleTest, the standard library's common headers and the test
# paths. A test binary with precompiled headers of its own (the ui tests with
# Qt's) gets these added to its own.
set(QX_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <cstdint> <cstdlib> <cstring> <filesystem> <fstream>
                        <functional> <map> <memory> <set> <sstream> <string> <vector> <qx/testpaths.h>)
macro(_qx_test_pch)
  add_executable(qx_test_pch ${PROJECT_SOURCE_DIR}/cmake/test_pch_main.cpp)
  target_link_libraries(qx_test_pch PRIVATE GTest::gtest GTest::gtest_main)
  target_include_directories(qx_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/tools/testsupport/include)
  set_target_properties(qx_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  qx_warnings(qx_test_pch)
  _qx_test_options(qx_test_pch)
  target_precompile_headers(qx_test_pch PRIVATE ${QX_TEST_PCH_HEADERS})
endmacro()

function(_qx_test_headers name)
  get_target_property(own ${name} PRECOMPILE_HEADERS)
  # Only GCC takes one precompiled header in units whose other macros differ.
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -include qx/testpaths.h)
  elseif(own)
    target_precompile_headers(${name} PRIVATE ${QX_TEST_PCH_HEADERS})
  else()
    set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM qx_test_pch)
  endif()
endfunction()

# The environment entry a server fixture gives its tests (none for the display, whose
# file every test binary knows).
function(_qx_fixture_environment kind out)
  if(kind STREQUAL "pgserver")
    set(${out} "QX_PGTEST_CONNFILE=${QX_PGTEST_CONNFILE}" PARENT_SCOPE)
  elseif(kind STREQUAL "commpeers")
    set(${out} "QX_COMMTEST_PEERSFILE=${QX_COMMTEST_PEERSFILE}" PARENT_SCOPE)
  elseif(kind STREQUAL "soundserver")
    set(${out} "PULSE_SERVER=unix:${QX_SOUND_DIR}/native" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# A fixture standing for several servers at once, for a test binary that needs them all
# (its tests can name one fixture only): its setup test needs every server's fixture, so
# ctest starts them first, and its cleanup test needs them too, so no server stops before
# the last test of the combination ended.
function(_qx_combined_fixture name kinds)
  get_property(have GLOBAL PROPERTY QX_${name}_FIXTURE)
  if(have)
    return()
  endif()
  set_property(GLOBAL PROPERTY QX_${name}_FIXTURE ON)
  add_test(NAME ${name}_ready COMMAND ${CMAKE_COMMAND} -E true)
  add_test(NAME ${name}_done COMMAND ${CMAKE_COMMAND} -E true)
  set_tests_properties(${name}_ready PROPERTIES FIXTURES_SETUP ${name} FIXTURES_REQUIRED "${kinds}" LABELS ${name})
  set_tests_properties(${name}_done PROPERTIES FIXTURES_CLEANUP ${name} FIXTURES_REQUIRED "${kinds}" LABELS ${name})
endfunction()

function(_qx_discover_tests name)
  _qx_test_headers(${name})
  get_target_property(label ${name} QX_TEST_LABEL)
  get_target_property(workdir ${name} QX_TEST_WORKDIR)
  # The server fixtures the binary asked for. A test binary may take the display with one
  # of the others; two of the others would each name an environment entry, and the test
  # discovery cannot hand a list to a test's properties.
  set(kinds)
  set(env)
  foreach(kind pgserver commpeers xserver soundserver)
    string(TOUPPER ${kind} upper)
    get_target_property(wanted ${name} QX_${upper})
    if(wanted)
      list(APPEND kinds ${kind})
      _qx_fixture_environment(${kind} entry)
      if(entry)
        list(APPEND env ${entry})
      endif()
    endif()
  endforeach()
  list(LENGTH env envs)
  if(envs GREATER 1)
    message(FATAL_ERROR "${name}: a test binary takes at most one of the PostgreSQL server, "
                        "the communication peers and the sound server; split it")
  endif()
  set(extra)
  list(LENGTH kinds count)
  if(count EQUAL 1)
    set(extra FIXTURES_REQUIRED ${kinds})
  elseif(count GREATER 1)
    list(JOIN kinds "_" combined)
    _qx_combined_fixture(${combined} "${kinds}")
    set(extra FIXTURES_REQUIRED ${combined})
  endif()
  if(xserver IN_LIST kinds)
    list(APPEND extra RESOURCE_LOCK xdisplay)
  endif()
  if(env)
    list(APPEND extra ENVIRONMENT ${env})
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

# The fixture of a server the tests start themselves (scripts/<kind> start|stop
# FOLDER): its setup and cleanup tests, made once, labelled <kind>.
function(_qx_server_fixture kind dir start_timeout stop_timeout)
  get_property(have GLOBAL PROPERTY QX_${kind}_FIXTURE)
  if(have)
    return()
  endif()
  set_property(GLOBAL PROPERTY QX_${kind}_FIXTURE ON)
  add_test(NAME ${kind}_start COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/${kind} start ${dir})
  add_test(NAME ${kind}_stop COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/${kind} stop ${dir})
  set_tests_properties(${kind}_start PROPERTIES FIXTURES_SETUP ${kind} LABELS ${kind} TIMEOUT ${start_timeout})
  set_tests_properties(${kind}_stop PROPERTIES FIXTURES_CLEANUP ${kind} LABELS ${kind} TIMEOUT ${stop_timeout})
endfunction()

# A ctest test (not a test binary) takes a server fixture besides those it has.
function(_qx_test_takes_fixture name kind)
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED ${kind})
  _qx_fixture_environment(${kind} entry)
  if(entry)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${entry})
  endif()
endfunction()

# qx_requires_pgserver(<test binary of qx_add_test, or a ctest test name>)
# The test's cases run with the server up and QX_PGTEST_CONNFILE naming the file
# that holds its connection string. Call it in the folder that adds the test.
function(qx_requires_pgserver name)
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  _qx_server_fixture(pgserver ${QX_PGTEST_DIR} 180 120)
  if(TARGET ${name})
    set_target_properties(${name} PROPERTIES QX_PGSERVER ON)
  else()
    _qx_test_takes_fixture(${name} pgserver)
  endif()
endfunction()

# The peers of the communication tests (scripts/commpeers): an SMTP server, SOCKS
# proxies and an echo on free loopback ports, named with their ports in this file
# while they run.
set(QX_COMMTEST_DIR ${CMAKE_BINARY_DIR}/commtest)
set(QX_COMMTEST_PEERSFILE ${QX_COMMTEST_DIR}/peers)

# qx_requires_commpeers(<test binary of qx_add_test, or a ctest test name>)
# The test's cases run with the peers up and QX_COMMTEST_PEERSFILE naming their file.
function(qx_requires_commpeers name)
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  _qx_server_fixture(commpeers ${QX_COMMTEST_DIR} 120 60)
  if(TARGET ${name})
    set_target_properties(${name} PROPERTIES QX_COMMPEERS ON)
  else()
    _qx_test_takes_fixture(${name} commpeers)
  endif()
endfunction()

# The tests' virtual display with a window manager (scripts/xserver): started by
# a fixture's setup test, stopped by its cleanup test. The display's name is in
# this file while it runs (every test binary knows it as QX_XTEST_DISPLAYFILE).
set(QX_XTEST_DIR ${CMAKE_BINARY_DIR}/xtest)
set(QX_XTEST_DISPLAYFILE ${QX_XTEST_DIR}/display)

# A suite of real windows that does not yet hold steady on a loaded machine runs by
# hand with -DQX_UNSTEADY_WINDOW_TESTS=ON until it does (none at present).
option(QX_UNSTEADY_WINDOW_TESTS "Run the window tests that are not yet steady under load" OFF)

# qx_requires_xserver(<test binary of qx_add_test, or a ctest test name>)
# The test's cases run with the display up and QX_XTEST_DISPLAYFILE naming the
# file that holds it (qx/xsession.h reads it). Tests of real windows share one
# display, so they run one at a time (RESOURCE_LOCK xdisplay).
function(qx_requires_xserver name)
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  _qx_server_fixture(xserver ${QX_XTEST_DIR} 120 60)
  if(TARGET ${name})
    set_target_properties(${name} PROPERTIES QX_XSERVER ON)
  else()
    _qx_test_takes_fixture(${name} xserver)
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK xdisplay)
  endif()
endfunction()

# The tests' sound server (scripts/soundserver): a PulseAudio daemon whose only
# output is a null sink; its socket is FOLDER/native, named to the tests by PULSE_SERVER.
set(QX_SOUND_DIR ${CMAKE_BINARY_DIR}/soundtest)

# qx_requires_soundserver(<test binary of qx_add_test, or a ctest test name>)
# The test's cases play sound into the null sink (a test binary may take the display too).
function(qx_requires_soundserver name)
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  _qx_server_fixture(soundserver ${QX_SOUND_DIR} 60 60)
  if(TARGET ${name})
    set_target_properties(${name} PROPERTIES QX_SOUNDSERVER ON)
  else()
    _qx_test_takes_fixture(${name} soundserver)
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

# The standard library's common headers, precompiled once for the libraries
# (GCC only; a library with other visibility flags precompiles its own copy).
# Called at the end of the top CMakeLists, when every target exists; a library
# with precompiled headers of its own keeps them.
set(QX_LIB_PCH_HEADERS <algorithm> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory> <set>
                       <string> <string_view> <vector>)
function(_qx_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _qx_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(qx_library_pch)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  add_library(qx_lib_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/lib_pch.cpp)
  qx_warnings(qx_lib_pch)
  target_precompile_headers(qx_lib_pch PRIVATE ${QX_LIB_PCH_HEADERS})
  _qx_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(t STREQUAL "qx_lib_pch" OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reuse)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    set(cxx FALSE)
    set(other FALSE)
    foreach(src IN LISTS sources)
      if(src MATCHES "\\.(cpp|cc|cxx)$")
        set(cxx TRUE)
      elseif(src MATCHES "\\.c$")
        set(other TRUE)
      endif()
    endforeach()
    if(other OR NOT cxx)
      continue()
    endif()
    get_target_property(visibility ${t} CXX_VISIBILITY_PRESET)
    if(visibility)
      target_precompile_headers(${t} PRIVATE ${QX_LIB_PCH_HEADERS})
    else()
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM qx_lib_pch)
    endif()
  endforeach()
endfunction()
