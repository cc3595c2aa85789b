# Helpers shared by the folders' CMakeLists.

# velodat_add_gtest(NAME SOURCES... [LIBS libs...]): one GoogleTest program run by ctest.
function(velodat_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE VELODAT_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             VELODAT_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_test(NAME ${name} COMMAND ${name})
  # A test that waits on a modal dialog must fail, not hang the run.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT
    "TZ=UTC;LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endfunction()

# velodat_add_desk_runs(TEST): runs the test program again under the German and the French
# locale (installed by scripts/install-deps.sh), as a user's session at such a desk does.
function(velodat_add_desk_runs name)
  foreach(desk de_DE fr_FR)
    add_test(NAME ${name}_at_${desk} COMMAND ${name})
    set_tests_properties(${name}_at_${desk} PROPERTIES TIMEOUT 300 ENVIRONMENT
      "TZ=UTC;LC_ALL=${desk}.UTF-8;QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  endforeach()
endfunction()

# velodat_add_fuzzer(NAME SOURCE CORPUS_DIR): a libFuzzer target, run briefly by ctest on its seed corpus.
function(velodat_add_fuzzer name source corpus)
  if(NOT VELODAT_FUZZ)
    return()
  endif()
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE velodat_core)
  # New inputs go to a scratch folder in the build tree; the committed seeds are only read.
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${scratch})
  # The corpus a longer campaign (`make fuzz`) kept is read as well.
  set(kept ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name})
  set(seeds ${corpus})
  if(EXISTS ${kept} AND NOT kept STREQUAL corpus)
    list(APPEND seeds ${kept})
  endif()
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=20 -timeout=10 -rss_limit_mb=2048 ${scratch} ${seeds})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  # `make fuzz` finds every target, its program and its seeds in fuzz_targets.txt.
  set_property(GLOBAL APPEND PROPERTY VELODAT_FUZZERS "${name} $<TARGET_FILE:${name}> ${corpus}")
endfunction()

# Writes fuzz_targets.txt into the build folder: one line per fuzz target, "NAME PROGRAM SEEDS".
function(velodat_write_fuzz_list)
  if(NOT VELODAT_FUZZ)
    return()
  endif()
  get_property(fuzzers GLOBAL PROPERTY VELODAT_FUZZERS)
  list(JOIN fuzzers "\n" lines)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${lines}\n")
endfunction()
