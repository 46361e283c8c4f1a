# SPDX-License-Identifier: GPL-3.0-or-later
# LISTAVO_SANITIZE: every target of the build with AddressSanitizer (with its leak checker)
# and UndefinedBehaviorSanitizer. A finding ends the program at once with a failing exit
# code, so a test that meets one fails. LISTAVO_SANITIZER_ENVIRONMENT holds the settings the
# tests run with (listavo_add_test passes them on). scripts/test --sanitize exports them for
# the whole run too, so that the programs a test starts (listavo-cli) and the listing of the
# tests while building get them: it reads them with
#   cmake -DLISTAVO_PRINT_ENVIRONMENT=ON -DLISTAVO_SANITIZE=ON -DPROJECT_SOURCE_DIR=<top>
#         -P cmake/Sanitizers.cmake

include_guard(GLOBAL)
set(LISTAVO_SANITIZER_ENVIRONMENT "")
if(NOT LISTAVO_SANITIZE)
  return()
endif()

# The leaks that are not ours (system libraries); each entry says why.
set(LISTAVO_LSAN_SUPPRESSIONS "${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp")
set(LISTAVO_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${LISTAVO_LSAN_SUPPRESSIONS}:print_suppressions=0")

if(LISTAVO_PRINT_ENVIRONMENT)
  foreach(setting IN LISTS LISTAVO_SANITIZER_ENVIRONMENT)
    message(NOTICE "${setting}")
  endforeach()
  return()
endif()

set(flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(${flags})
# GCC 12 reports uninitialized members inside libstdc++'s std::regex and std::function once
# AddressSanitizer's instrumentation is in (false findings in the system headers); with
# warnings as errors they would stop the build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-maybe-uninitialized)
endif()
add_link_options(${flags})
