# SPDX-License-Identifier: GPL-3.0-or-later
# listavo_add_test: the one way a test is added.
#
#   listavo_add_test(<name> SOURCES <file>... [LIBRARIES <target>...]
#                    [RUNNER gtest | gtest-qcore | gtest-qapp | qtest] [CLI]
#                    [LABELS <label>...] [TIMEOUT <seconds>])
#     Builds the test program <name> from its sources, linked with the libraries under test
#     and the test support library (tests/support). The runner:
#       gtest        GoogleTest with its own main (the default)
#       gtest-qcore  GoogleTest under a QCoreApplication: signals, threads, timers
#       gtest-qapp   GoogleTest under a QApplication on the offscreen platform: widgets
#       qtest        a Qt Test program with a main of its own (QTEST_MAIN or written out)
#     Each GoogleTest case becomes a CTest test of its own; a Qt Test program is one CTest
#     test, <folder>.<name>. CLI: LISTAVO_CLI names the built listavo-cli, built first.
#
#   listavo_add_test(<name> COMMAND <command> <arg>... [LABELS ...] [TIMEOUT ...])
#     A test that runs a command (a script, a check of the tree): CTest test <folder>.<name>.
#
# Every test runs headless, in a fixed locale and time zone (LISTAVO_TEST_ENVIRONMENT), and
# under the sanitizers' settings where the build has them.

include_guard(GLOBAL)
include(GoogleTest)

set(LISTAVO_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=Europe/Berlin")

function(listavo_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "CLI" "RUNNER;TIMEOUT"
    "SOURCES;LIBRARIES;LABELS;COMMAND")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "listavo_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(environment ${LISTAVO_TEST_ENVIRONMENT} ${LISTAVO_SANITIZER_ENVIRONMENT})
  # Every test is labelled with its folder too: ctest -L shelltree.
  set(labels ${folder} ${arg_LABELS})
  list(REMOVE_DUPLICATES labels)
  set(timeout "${arg_TIMEOUT}")
  if(timeout AND LISTAVO_SANITIZE)
    # Instrumented code runs several times slower.
    math(EXPR timeout "${timeout} * 5")
  endif()

  if(arg_COMMAND)
    if(arg_SOURCES OR arg_LIBRARIES OR arg_RUNNER OR arg_CLI)
      message(FATAL_ERROR "listavo_add_test(${name}): COMMAND takes no program to build")
    endif()
    add_test(NAME ${folder}.${name} COMMAND ${arg_COMMAND})
    _listavo_test_properties(${folder}.${name} "${environment}" "${labels}" "${timeout}")
    return()
  endif()

  if(NOT arg_SOURCES)
    message(FATAL_ERROR "listavo_add_test(${name}): SOURCES or COMMAND is needed")
  endif()
  if(NOT arg_RUNNER)
    set(arg_RUNNER gtest)
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} listavo_test_support)
  if(arg_CLI)
    target_compile_definitions(${name} PRIVATE LISTAVO_CLI="$<TARGET_FILE:listavo-cli>")
    add_dependencies(${name} listavo-cli)
  endif()

  if(arg_RUNNER STREQUAL "qtest")
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test)
    add_test(NAME ${folder}.${name} COMMAND ${name})
    _listavo_test_properties(${folder}.${name} "${environment}" "${labels}" "${timeout}")
    return()
  endif()

  if(arg_RUNNER STREQUAL "gtest")
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  elseif(arg_RUNNER STREQUAL "gtest-qcore")
    target_link_libraries(${name} PRIVATE GTest::gtest Qt6::Test listavo_gtest_qcore_main)
  elseif(arg_RUNNER STREQUAL "gtest-qapp")
    target_link_libraries(${name} PRIVATE GTest::gtest Qt6::Test listavo_gtest_qapp_main)
  else()
    message(FATAL_ERROR "listavo_add_test(${name}): unknown RUNNER ${arg_RUNNER}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_cases)
  # gtest_discover_tests passes only the first entry of a list property on to the cases:
  # every case gets its properties from a file that CTest reads after the list.
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(WRITE "${script}"
    "foreach(case IN LISTS ${name}_cases)\n"
    "  set_tests_properties(\"\${case}\" PROPERTIES\n"
    "    ENVIRONMENT \"${environment}\"\n"
    "    LABELS \"${labels}\"")
  if(timeout)
    file(APPEND "${script}" "\n    TIMEOUT ${timeout}")
  endif()
  file(APPEND "${script}" ")\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

function(_listavo_test_properties test environment labels timeout)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}")
  set_tests_properties(${test} PROPERTIES LABELS "${labels}")
  if(timeout)
    set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout})
  endif()
endfunction()
