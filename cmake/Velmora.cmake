# Helpers shared by every library folder.

# velmora_library(<name> SOURCES ... [DEPS ...])
# One static library per top-level folder; headers are included as "folder/file.h".
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(velmora_${name} STATIC ${ARG_SOURCES})
  target_include_directories(velmora_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(velmora_${name} PUBLIC ${ARG_DEPS})
endfunction()

# velmora_test(<name> SOURCES ... [DEPS ...])
# A GoogleTest program; each test case becomes one CTest test so ctest -j spreads them.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velmora_testing GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 300 ENVIRONMENT "VELMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# velmora_benchmark(<name> SOURCES ... [DEPS ...])
# A Google Benchmark program, built only in the benchmark tree and run by scripts/bench.
function(velmora_benchmark name)
  if(NOT VELMORA_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY VELMORA_BENCHMARKS ${name})
endfunction()

# Test and benchmark folders are added after every library so that they may use any of them.
# VELMORA_TEST_DIRS, when set, limits the test folders (the ThreadSanitizer pass builds only those
# whose tests exercise threads).
set(VELMORA_TEST_DIRS "" CACHE STRING "Test folders to build; empty builds all")
macro(velmora_add_test_dirs)
  foreach(dir ${ARGN})
    if(VELMORA_TEST_DIRS AND NOT dir IN_LIST VELMORA_TEST_DIRS)
      continue()
    endif()
    if(VELMORA_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/${dir}/tests/CMakeLists.txt)
      add_subdirectory(${dir}/tests)
    endif()
    if(VELMORA_BENCH AND EXISTS ${PROJECT_SOURCE_DIR}/${dir}/bench/CMakeLists.txt)
      add_subdirectory(${dir}/bench)
    endif()
  endforeach()
endmacro()
