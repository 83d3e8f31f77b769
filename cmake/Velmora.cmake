# Helpers shared by every library folder.

# velmora_library(<name> SOURCES ... [DEPS ...])
# One static library per top-level folder; headers are included as "folder/file.h".
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(velmora_${name} STATIC ${ARG_SOURCES})
  target_include_directories(velmora_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(velmora_${name} PUBLIC ${ARG_DEPS})
  velmora_library_precompile(velmora_${name})
  if(VELMORA_UNITY)
    # The batches are cut once the folder has named its sets and lone sources.
    # (a deferred call expands its arguments when it runs: the name goes in as text).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL velmora_library_batches velmora_${name})")
  endif()
endfunction()

# The standard headers that most library sources include, precompiled once for every library of
# the tree: parsing them again in every batch and lone source was about a sixth of the libraries'
# compile time. The libraries share one copy (their compile flags are the same); GCC refuses a
# precompiled header made with other options, and -Winvalid-pch (added by CMake) turns that into
# an error under -Werror.
function(velmora_library_precompile target)
  if(NOT VELMORA_TEST_PCH)
    return()
  endif()
  if(NOT TARGET velmora_library_pch)
    velmora_pch_library(velmora_library_pch "libraries'")
    target_precompile_headers(velmora_library_pch PRIVATE
      <algorithm> <array> <atomic> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <limits>
      <map> <memory> <mutex> <optional> <set> <span> <string> <string_view> <utility> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM velmora_library_pch)
endfunction()

# velmora_pch_library(<name> <whose>): the object library, made from an empty source of the build
# tree, whose precompiled header the targets named by <whose> reuse.
function(velmora_pch_library name whose)
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The ${whose} precompiled headers are made from this target.\n")
  endif()
  add_library(${name} OBJECT ${source})
endfunction()

# velmora_compile_alone(<sources>...): sources of this folder's library whose file-local names
# (anonymous namespaces, statics) a header of the folder declares, or that define macros: they
# would reach a sibling in a unity batch, so they compile on their own. scripts/unity-alone
# writes these lists.
function(velmora_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# velmora_unity_set(<set> <sources>...): sources that batch only with the other sources of their
# set: those sharing a file-scope using-directive, or whose file-local names clash with a source
# of another set. Sources in no set form the set "main". scripts/unity-alone writes these lists.
function(velmora_unity_set set)
  set_source_files_properties(${ARGN} PROPERTIES VELMORA_UNITY_SET ${set})
endfunction()

# Cuts a library's sources into unity batches of at most CMAKE_UNITY_BUILD_BATCH_SIZE, each
# batch within one set and the batches of a set evenly filled; sources compiled alone stay out.
function(velmora_library_batches target)
  get_target_property(sources ${target} SOURCES)
  set(sets)
  foreach(source ${sources})
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(skip OR NOT source MATCHES "\\.(c|cc|cpp|cxx)$")
      continue()
    endif()
    get_source_file_property(set ${source} VELMORA_UNITY_SET)
    if(NOT set)
      set(set main)
    endif()
    if(NOT set IN_LIST sets)
      list(APPEND sets ${set})
    endif()
    list(APPEND members_${set} ${source})
  endforeach()
  foreach(set ${sets})
    list(LENGTH members_${set} count)
    set(size ${CMAKE_UNITY_BUILD_BATCH_SIZE})
    math(EXPR batches "(${count} + ${size} - 1) / ${size}")
    set(index 0)
    foreach(source ${members_${set}})
      math(EXPR batch "${index} * ${batches} / ${count}")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${set}_${batch})
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# velmora_test(<name> SOURCES ... [THREADED ...] [SUPPORT ...] [DEPS ...] [ALONE ...] [SHARDS n])
# GoogleTest programs. SOURCES build <name>. THREADED, the tests that run threads against each
# other, build <name>_threads, labelled "threads": the only programs the ThreadSanitizer tree
# builds and runs. SUPPORT goes into both. ALONE names gtest filters (Suite.Case, wildcards) of
# cases that change process-wide state: each runs in a process of its own.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;THREADED;SUPPORT;DEPS;ALONE" ${ARGN})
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

# Cases per shard of a test program: a sanitizer program starts in about half a second, so one
# process per case spent more time starting than testing; a few shards keep ctest -j busy.
set(VELMORA_CASES_PER_SHARD 40)
set(VELMORA_MAX_SHARDS 8)

# The number of cases a program's sources declare, to size its shards.
function(velmora_count_cases out)
  set(count 0)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    if(NOT EXISTS ${path})
      continue()
    endif()
    file(STRINGS ${path} cases REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    list(LENGTH cases n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# One test program of velmora_test; reads ARG_DEPS, ARG_ALONE and ARG_SHARDS from the caller.
# ctest runs it as <target>:<shard>/<shards> processes (GoogleTest's own sharding) and one
# <target>:<filter> process per ALONE filter; each writes its cases' results to
# gtest/<test>.xml in the build tree, and a failing run names its failed cases at its end.
function(velmora_test_program target label)
  add_executable(${target} ${ARGN})
  velmora_note_test_sources(${target} ${ARGN})
  target_link_libraries(${target}
    PRIVATE ${ARG_DEPS} velmora_testing GTest::gtest GTest::gmock GTest::gtest_main)
  velmora_test_batches(${target} ${ARGN})
  velmora_test_precompile(${target})
  if(VELMORA_FAST_TESTS)
    # The test programs' own code is set-up and checks: unoptimised it compiles in half the time.
    target_compile_options(${target} PRIVATE -O0 ${VELMORA_TEST_SANITIZE_OPTIONS})
  endif()
  set(shards ${ARG_SHARDS})
  if(NOT shards)
    velmora_count_cases(cases ${ARGN})
    math(EXPR shards "(${cases} + ${VELMORA_CASES_PER_SHARD} - 1) / ${VELMORA_CASES_PER_SHARD}")
    if(shards LESS 1)
      set(shards 1)
    elseif(shards GREATER VELMORA_MAX_SHARDS)
      set(shards ${VELMORA_MAX_SHARDS})
    endif()
  endif()
  set(labels gtest ${label})
  set(env "VELMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "GTEST_BRIEF=1")
  set(results ${PROJECT_BINARY_DIR}/gtest)
  string(REPLACE ";" ":" alone "${ARG_ALONE}")
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(test ${target}:${index}/${shards})
    string(REPLACE "/" "of" file ${test})
    add_test(NAME ${test} COMMAND ${target} --gtest_output=xml:${results}/${file}.xml)
    set(shard_env ${env} "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${index}")
    if(alone)
      list(APPEND shard_env "GTEST_FILTER=-${alone}")
    endif()
    set_tests_properties(${test} PROPERTIES TIMEOUT 1500 LABELS "${labels}"
      ENVIRONMENT "${shard_env}")
  endforeach()
  foreach(filter ${ARG_ALONE})
    set(test ${target}:${filter})
    string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" file ${test})
    add_test(NAME ${test} COMMAND ${target} --gtest_output=xml:${results}/${file}.xml)
    set_tests_properties(${test} PROPERTIES TIMEOUT 1500 LABELS "${labels}"
      ENVIRONMENT "${env};GTEST_FILTER=${filter}")
  endforeach()
endfunction()

# Fixtures and helpers that several test programs list (a SUPPORT source goes into <name> and
# <name>_threads, a folder's fixture into each of its programs) compile once: after every folder
# is read, each such source, where its programs compile it alike, moves into an object library of
# its folder, velmora_test_support_<folder>_<n>, which those programs link. An object library
# keeps every object in the program as the source did (static objects that register cases or
# sanitizer options included), which a static library would drop when nothing refers to them.
function(velmora_note_test_sources target)
  set(paths)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    # Sources generated into the build tree stay with their programs, which wait for the
    # generator; a shared library would not.
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)
    if(NOT generated)
      list(APPEND paths ${path})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES VELMORA_TEST_SOURCE_PATHS "${paths}")
  get_property(programs GLOBAL PROPERTY VELMORA_TEST_PROGRAMS)
  if(NOT programs)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL velmora_share_test_sources)
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_TEST_PROGRAMS ${target})
endfunction()

# The compile definitions and options that a program's libraries hand to its sources.
function(velmora_interface_flags out)
  set(pending ${ARGN})
  set(seen)
  set(flags)
  while(pending)
    list(POP_FRONT pending library)
    if(NOT TARGET ${library} OR library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
      get_target_property(values ${library} ${property})
      if(values)
        list(APPEND flags ${values})
      endif()
    endforeach()
    get_target_property(linked ${library} INTERFACE_LINK_LIBRARIES)
    if(linked)
      list(APPEND pending ${linked})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES flags)
  list(SORT flags)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

# How a program compiles one of its sources: two programs share the source's object only when
# this is the same for both. The program's own definitions of the project's names count as the
# interface ones do (velmora_flags_named_by): a path that one program's test file reads does not
# keep the fixtures it shares with other programs apart.
function(velmora_source_signature out target path)
  get_target_property(directory ${target} SOURCE_DIR)
  set(signature)
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(values ${target} ${property})
    if(NOT values)
      set(values)  # unset and emptied by the filter below read alike
    elseif(property STREQUAL "COMPILE_DEFINITIONS")
      velmora_flags_named_by(values ${path} ${values})
    endif()
    list(APPEND signature "${property}=${values}")
    get_source_file_property(values ${path} DIRECTORY ${directory} ${property})
    list(APPEND signature "source ${property}=${values}")
  endforeach()
  get_directory_property(values DIRECTORY ${directory} COMPILE_DEFINITIONS)
  list(APPEND signature "directory=${values}")
  get_target_property(linked ${target} LINK_LIBRARIES)
  velmora_interface_flags(flags ${linked})
  velmora_flags_named_by(flags ${path} ${flags})
  list(APPEND signature "interface=${flags}")
  string(MD5 hash "${signature}")
  set(${out} ${hash} PARENT_SCOPE)
endfunction()

# The flags less the project's own definitions (VELMORA_...) that the source does not name and no
# header of the project tests in a conditional: the paths that an interface library hands to the
# programs linking it (the message catalogue, a fake tool) would otherwise keep a fixture that
# never reads them from sharing its object between programs that do and do not link that library.
# The shared object is compiled with every definition its programs get, so the code is the same:
# a header that uses such a name as a value compiled only where it was defined, and two values of
# one name would meet in the shared object's command line, where the redefinition is an error.
function(velmora_flags_named_by out path)
  velmora_header_conditions(header_names)
  file(READ ${path} text)
  set(kept)
  foreach(flag ${ARGN})
    if(flag MATCHES "^(VELMORA_[A-Za-z0-9_]*)(=.*)?$")
      set(name ${CMAKE_MATCH_1})
      string(FIND "${text}" "${name}" at)
      if(at EQUAL -1 AND NOT name IN_LIST header_names)
        continue()
      endif()
    endif()
    list(APPEND kept "${flag}")
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# Every VELMORA_... name that a header or included fragment of the project tests in a
# preprocessor conditional, read once.
function(velmora_header_conditions out)
  get_property(known GLOBAL PROPERTY VELMORA_HEADER_NAMES_READ)
  if(NOT known)
    file(GLOB_RECURSE headers LIST_DIRECTORIES false
      ${PROJECT_SOURCE_DIR}/*.h ${PROJECT_SOURCE_DIR}/*.inc)
    set(names)
    foreach(header ${headers})
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${header}" NORMALIZE generated)
      if(generated)
        continue()
      endif()
      file(STRINGS ${header} lines REGEX "^[ \t]*#[ \t]*(if|elif).*VELMORA_[A-Za-z0-9_]")
      foreach(line ${lines})
        string(REGEX MATCHALL "VELMORA_[A-Za-z0-9_]*" found "${line}")
        list(APPEND names ${found})
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES names)
    set_property(GLOBAL PROPERTY VELMORA_HEADER_NAMES "${names}")
    set_property(GLOBAL PROPERTY VELMORA_HEADER_NAMES_READ TRUE)
  endif()
  get_property(names GLOBAL PROPERTY VELMORA_HEADER_NAMES)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(velmora_share_test_sources)
  get_property(programs GLOBAL PROPERTY VELMORA_TEST_PROGRAMS)
  # Who compiles each source, and how.
  set(keys)
  foreach(target ${programs})
    get_target_property(paths ${target} VELMORA_TEST_SOURCE_PATHS)
    foreach(path ${paths})
      velmora_source_signature(signature ${target} ${path})
      string(MD5 key "${path}|${signature}")
      if(NOT key IN_LIST keys)
        list(APPEND keys ${key})
        set(path_${key} ${path})
        set(signature_${key} ${signature})
      endif()
      list(APPEND users_${key} ${target})
    endforeach()
  endforeach()
  # Sources compiled alike by the same programs, in one folder, form one library.
  set(groups)
  foreach(key ${keys})
    list(LENGTH users_${key} count)
    if(count LESS 2)
      continue()
    endif()
    get_filename_component(folder ${path_${key}} DIRECTORY)
    string(MD5 group "${folder}|${signature_${key}}|${users_${key}}")
    if(NOT group IN_LIST groups)
      list(APPEND groups ${group})
      set(folder_${group} ${folder})
      set(users_${group} ${users_${key}})
    endif()
    list(APPEND sources_${group} ${path_${key}})
  endforeach()
  foreach(group ${groups})
    velmora_test_support(${group})
  endforeach()
endfunction()

# One library of velmora_share_test_sources: compiled as its first program compiles the sources,
# which the signature showed to be how every one of its programs does.
macro(velmora_test_support group)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder_${group}})
  string(REGEX REPLACE "[^A-Za-z0-9]+" "_" name "velmora_test_support_${folder}")
  set(index 1)
  while(TARGET ${name}_${index})
    math(EXPR index "${index} + 1")
  endwhile()
  set(name ${name}_${index})
  add_library(${name} OBJECT ${sources_${group}})
  list(GET users_${group} 0 model)
  get_target_property(model_directory ${model} SOURCE_DIR)
  list(GET sources_${group} 0 first)
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(values ${model} ${property})
    if(property STREQUAL "COMPILE_DEFINITIONS" AND values)
      # Only the definitions the sources read: those are the same in every program of the group.
      velmora_flags_named_by(values ${first} ${values})
    endif()
    if(values)
      set_target_properties(${name} PROPERTIES ${property} "${values}")
    endif()
  endforeach()
  set(linked)
  foreach(target ${users_${group}})
    get_target_property(libraries ${target} LINK_LIBRARIES)
    list(APPEND linked ${libraries})
    get_target_property(sources ${target} SOURCES)
    set(kept)
    foreach(source ${sources})
      get_target_property(target_directory ${target} SOURCE_DIR)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${target_directory})
      if(NOT path IN_LIST sources_${group})
        list(APPEND kept ${source})
      endif()
    endforeach()
    set_target_properties(${target} PROPERTIES SOURCES "${kept}")
    target_link_libraries(${target} PRIVATE ${name})
  endforeach()
  list(REMOVE_DUPLICATES linked)
  target_link_libraries(${name} PRIVATE ${linked})
  foreach(source ${sources_${group}})
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS)
      get_source_file_property(values ${source} DIRECTORY ${model_directory} ${property})
      if(values)
        set_source_files_properties(${source} PROPERTIES ${property} "${values}")
      endif()
    endforeach()
  endforeach()
  velmora_test_batches(${name} ${sources_${group}})
  velmora_test_precompile(${name})
endmacro()

# Test sources share helper names file by file. A test file whose code sits in
# `namespace VELMORA_TEST_FILE { ... }` joins its program's unity batches: in a batch that name
# is a different namespace for each file (CMake's unique id), so the files' helpers stay apart;
# the rest (fixtures defining a header's names, files with macros) compile one by one. Batches
# instantiate GoogleTest's and the standard library's templates once for several files, which
# is most of a test file's compile time.
function(velmora_test_batches target)
  if(NOT VELMORA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_UNIQUE_ID VELMORA_TEST_FILE)
  # A test's class deriving from its file's fixture in an anonymous namespace is fine in a source
  # file; in a batch the source is an included file, which this warning is meant for.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    set(scoped FALSE)
    if(EXISTS ${path})
      file(STRINGS ${path} opening REGEX "^namespace VELMORA_TEST_FILE {$")
      if(opening)
        set(scoped TRUE)
      endif()
    endif()
    if(NOT scoped)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# The heavy headers every test program includes, precompiled once for all of them: a program of
# its own would spend longer on its copy than its sources save with it.
function(velmora_test_precompile target)
  if(NOT VELMORA_TEST_PCH)
    return()
  endif()
  if(NOT TARGET velmora_test_pch)
    velmora_pch_library(velmora_test_pch "test programs'")
    target_link_libraries(velmora_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_include_directories(velmora_test_pch PRIVATE ${PROJECT_SOURCE_DIR})
    if(VELMORA_FAST_TESTS)
      target_compile_options(velmora_test_pch PRIVATE -O0 ${VELMORA_TEST_SANITIZE_OPTIONS})
    endif()
    target_precompile_headers(velmora_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <memory> <cstdint> <functional>)
  endif()
  target_precompile_headers(${target} REUSE_FROM velmora_test_pch)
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

# velmora_medium_payload(<target>)
# A test program that the rescue-medium harness boots: stripped of its debug information (that
# halves the initramfs) and given the font file, the font list and the keyboard layouts in the
# archive "<program>.dat" beside it.
function(velmora_medium_payload target)
  set(staging ${CMAKE_CURRENT_BINARY_DIR}/${target}_payload)
  set(files ${VELMORA_FONT_FILE} ${VELMORA_FONT_DIR}/fonts.xml ${VELMORA_KEYBOARD_FILE})
  set(names)
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    list(APPEND names ${name})
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_STRIP} --strip-debug $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}
    COMMAND ${CMAKE_COMMAND} -E copy ${files} ${staging}
    COMMAND ${CMAKE_COMMAND} -E chdir ${staging}
            ${CMAKE_COMMAND} -E tar cf $<TARGET_FILE:${target}>.dat --format=zip ${names}
    COMMENT "Packing the resources of ${target}")
  add_dependencies(${target} graphics_fonts graphics_keyboard)
endfunction()
