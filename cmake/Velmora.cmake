# Helpers shared by every library folder.

# velmora_library(<name> SOURCES ... [DEPS ...])
# One static library per top-level folder; headers are included as "folder/file.h".
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(velmora_${name} STATIC ${ARG_SOURCES})
  target_include_directories(velmora_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(velmora_${name} PUBLIC ${ARG_DEPS})
endfunction()

# velmora_test(<name> SOURCES ... [THREADED ...] [SUPPORT ...] [DEPS ...])
# GoogleTest programs; each test case becomes one CTest test so ctest -j spreads them. SOURCES
# build <name>. THREADED, the tests that run threads against each other, build <name>_threads,
# labelled "threads": the only programs the ThreadSanitizer tree builds and runs. SUPPORT goes
# into both.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;THREADED;SUPPORT;DEPS" ${ARGN})
  if(ARG_SOURCES AND NOT VELMORA_TSAN)
    velmora_test_program(${name} "" ${ARG_SOURCES} ${ARG_SUPPORT})
  endif()
  if(ARG_THREADED)
    velmora_test_program(${name}_threads threads ${ARG_THREADED} ${ARG_SUPPORT})
    # The ThreadSanitizer pass builds only these programs and what they link.
    if(NOT TARGET threaded_tests)
      add_custom_target(threaded_tests)
    endif()
    add_dependencies(threaded_tests ${name}_threads)
  endif()
endfunction()

# One test program of velmora_test; reads ARG_DEPS from the caller.
function(velmora_test_program target label)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target}
    PRIVATE ${ARG_DEPS} velmora_testing GTest::gtest GTest::gmock GTest::gtest_main)
  set(properties TIMEOUT 300 ENVIRONMENT "VELMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(label)
    list(APPEND properties LABELS ${label})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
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
# VELMORA_TEST_DIRS, when set, limits the test folders (to build the tests of a few folders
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

# velmora_resource_pack(<target> FILES ...)
# Packs the files, by their base names, into the ZIP archive "<program file name>.dat" beside the
# program, where its resource store looks for them. Rebuilt when a file changes.
function(velmora_resource_pack target)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  if(NOT TARGET ${target})
    return()  # a test program the ThreadSanitizer tree leaves out
  endif()
  get_target_property(out_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT out_dir)
    get_target_property(out_dir ${target} BINARY_DIR)
  endif()
  get_target_property(out_name ${target} OUTPUT_NAME)
  if(NOT out_name)
    set(out_name ${target})
  endif()
  set(archive ${out_dir}/${out_name}${CMAKE_EXECUTABLE_SUFFIX}.dat)
  set(staging ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(names)
  foreach(file ${ARG_FILES})
    get_filename_component(name ${file} NAME)
    list(APPEND names ${name})
  endforeach()
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}
    COMMAND ${CMAKE_COMMAND} -E copy ${ARG_FILES} ${staging}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
    COMMAND ${CMAKE_COMMAND} -E chdir ${staging} ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip -- ${names}
    DEPENDS ${ARG_FILES}
    COMMENT "Packing the resources of ${target}"
    VERBATIM)
  add_custom_target(${target}_resource_pack DEPENDS ${archive})
  add_dependencies(${target} ${target}_resource_pack)
endfunction()
