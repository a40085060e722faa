# Shared build rules: every folder of src/ is one static library whose sources
# are the .cpp files below it, so adding a class never means editing a list.

set(TIZ_COMMON_WARNINGS -Wall -Wextra)
if(TIZ_WERROR)
  list(APPEND TIZ_COMMON_WARNINGS -Werror)
endif()

# One precompiled header for every library and test: a header per target
# would cost 150 MB of disk each.
function(tiz_add_precompiled_header_target)
  add_library(tiz_pch STATIC "${PROJECT_SOURCE_DIR}/cmake/pch.cpp")
  target_link_libraries(tiz_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  target_compile_options(tiz_pch PRIVATE ${TIZ_COMMON_WARNINGS})
  target_precompile_headers(tiz_pch PRIVATE "${PROJECT_SOURCE_DIR}/src/pch.h")
endfunction()

# Test code is compiled without optimisation: most of a test program's
# compile time went into optimising and describing (full debug info) the
# expanded test macros, which run once. At -O1 a batch of test files took
# about twice the processor time it takes at -O0, and the test programs'
# compiles are over half of a cold build's. The tests' time goes into the
# libraries under test, which keep the build type's flags (-O2). Line tables
# stay, so a crash's backtrace still names the test's file and line.
set(TIZ_TEST_CODE_OPTIONS -O0 -g1)

# The test programs' precompiled header: the program's own plus the test
# framework and the widgets most tests drive, compiled with the test code's
# options (a header precompiled with other optimisation is refused).
function(tiz_add_test_precompiled_header_target)
  add_library(tiz_test_pch STATIC "${PROJECT_SOURCE_DIR}/cmake/pch.cpp")
  target_link_libraries(tiz_test_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets GTest::gtest)
  target_compile_options(tiz_test_pch PRIVATE ${TIZ_COMMON_WARNINGS} -Wno-subobject-linkage ${TIZ_TEST_CODE_OPTIONS})
  target_precompile_headers(tiz_test_pch PRIVATE "${PROJECT_SOURCE_DIR}/tests/pch.h")
endfunction()

# tiz_compile_as_test_code(<target>): the test code's options and header.
function(tiz_compile_as_test_code target)
  target_compile_options(${target} PRIVATE ${TIZ_TEST_CODE_OPTIONS})
  target_precompile_headers(${target} REUSE_FROM tiz_test_pch)
endfunction()

# Drops from the list the files below a sub-folder that has a CMakeLists.txt
# of its own: that folder is a library of its own.
function(tiz_drop_own_libraries list_name)
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  set(files ${${list_name}})
  foreach(own_list IN LISTS own_lists)
    get_filename_component(own_folder "${own_list}" DIRECTORY)
    set(kept "")
    foreach(file IN LISTS files)
      string(FIND "${file}" "${own_folder}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept "${file}")
      endif()
    endforeach()
    set(files ${kept})
  endforeach()
  set(${list_name} ${files} PARENT_SCOPE)
endfunction()

# tiz_add_library(<target> [LIBS <deps>...])
function(tiz_add_library target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  tiz_drop_own_libraries(sources)
  if(NOT sources)
    # A folder whose first class has not been written yet.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  tiz_drop_own_libraries(headers)
  add_library(${target} STATIC ${sources} ${headers})
  # Under Ninja the moc step does not notice headers added after the first
  # build (a new Q_OBJECT class would then link without its signals): when the
  # header list changes, drop the step's stamp so that it runs again.
  string(SHA1 header_hash "${headers}")
  set(header_stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.sha1")
  set(previous_hash "")
  if(EXISTS "${header_stamp}")
    file(READ "${header_stamp}" previous_hash)
  endif()
  if(NOT previous_hash STREQUAL header_hash)
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    file(WRITE "${header_stamp}" "${header_hash}")
  endif()
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(${target} PRIVATE ${TIZ_COMMON_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${target} REUSE_FROM tiz_pch)
  tiz_use_unity_build(${target})
endfunction()

# Unity builds: a library's or test area's sources compile in batches of
# this many files, which saves parsing the same headers again for every file
# (a cold build takes about a third of the CPU time it took file by file).
# Every library and test area also compiles as one single batch (a batch size
# of 100000 checks that), so private names must differ across a folder; a
# file that cannot share a batch sets SKIP_UNITY_BUILD_INCLUSION and says why.
set(TIZ_UNITY_BATCH_SIZE 16 CACHE STRING "Files per unity batch (0 turns unity builds off)")

function(tiz_use_unity_build target)
  if(TIZ_UNITY_BATCH_SIZE GREATER 0)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TIZ_UNITY_BATCH_SIZE})
  endif()
endfunction()

# tiz_link_sales_kinds(<program> <libs>...)
# A program whose libraries reach the document editor's frame gets the sales
# kinds registered before main (the shell's startup registers them in the
# application): an object file shared by the test programs and benchmarks.
function(tiz_link_sales_kinds program)
  set(pending ${ARGN})
  set(seen "")
  set(reaches FALSE)
  while(pending)
    list(POP_FRONT pending lib)
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib STREQUAL "tiz_documents_frame")
      set(reaches TRUE)
      break()
    endif()
    get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND pending ${deps})
    endif()
  endwhile()
  if(NOT reaches)
    return()
  endif()
  if(NOT TARGET tiz_saleskindsregistered)
    add_library(tiz_saleskindsregistered OBJECT
                "${PROJECT_SOURCE_DIR}/tests/support/saleskinds/saleskindsregistered.cpp")
    target_compile_options(tiz_saleskindsregistered PRIVATE ${TIZ_COMMON_WARNINGS})
    target_link_libraries(tiz_saleskindsregistered PUBLIC tiz_documents_sales)
  endif()
  target_link_libraries(${program} PRIVATE tiz_saleskindsregistered)
endfunction()

# tiz_add_test_area(<program> SOURCES <files>... LIBS <deps>... [DATABASE])
# One test program for the files of one test area; each file stays a CTest
# case of its own name (so `ctest -R name` picks one), which runs just the
# tests written in that file. A DATABASE area runs each file twice: once on
# SQLite and once, labelled "postgres", on the private PostgreSQL server that
# ./test.sh starts.
function(tiz_add_test_area program)
  cmake_parse_arguments(ARG "DATABASE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${program} ${ARG_SOURCES} $<TARGET_OBJECTS:tiz_testmain>)
  # A fixture in a file's anonymous namespace is that file's own; in a unity
  # batch GCC would warn that the tests derived from it are not.
  target_compile_options(${program} PRIVATE ${TIZ_COMMON_WARNINGS} -Wno-subobject-linkage)
  target_link_libraries(${program} PRIVATE ${ARG_LIBS} tiz_testsupport GTest::gtest)
  tiz_link_sales_kinds(${program} ${ARG_LIBS})
  tiz_compile_as_test_code(${program})
  tiz_use_unity_build(${program})
  set(env "QT_QPA_PLATFORM=offscreen;TIZ_SOURCE_DIR=${PROJECT_SOURCE_DIR};TIZ_APP_DIR=${PROJECT_BINARY_DIR}/app")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(name "${source}" NAME_WE)
    get_filename_component(file "${source}" NAME)
    set(command ${program} "--tiz-source=${file}")
    tiz_test_parts_of(${name} parts)
    if(ARG_DATABASE)
      tiz_add_test_in_parts(${name}.sqlite ${parts} "${env};TIZ_TEST_ENGINE=sqlite" "" ${command})
      tiz_add_test_in_parts(${name}.postgres ${parts} "${env};TIZ_TEST_ENGINE=postgres" postgres ${command})
    else()
      tiz_add_test_in_parts(${name} ${parts} "${env}" "" ${command})
    endif()
  endforeach()
endfunction()

# tiz_test_parts_of(<file name> <result>)
# How many CTest cases a test file's tests are dealt into: the number given
# as "<file name>=<parts>" in TIZ_TEST_PARTS (set in the folder's
# CMakeLists.txt before its tests are added), else 1.
function(tiz_test_parts_of name result)
  set(parts 1)
  foreach(entry IN LISTS TIZ_TEST_PARTS)
    if(entry MATCHES "^${name}=([0-9]+)$")
      set(parts ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${result} ${parts} PARENT_SCOPE)
endfunction()

# tiz_add_test_in_parts(<name> <parts> <environment> <labels> <command>...)
# A file whose tests take long, most of all on a busy machine, runs as
# <parts> cases that ctest runs side by side: <name> takes the first share
# of its tests, <name>.part2 … <name>.part<parts> the others (gtest's own
# sharding deals them), so `ctest -R <name>` still runs them all.
function(tiz_add_test_in_parts name parts env labels)
  set(command ${ARGN})
  if(parts LESS_EQUAL 1)
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    if(labels)
      set_tests_properties(${name} PROPERTIES LABELS "${labels}")
    endif()
    return()
  endif()
  math(EXPR last "${parts} - 1")
  foreach(index RANGE 0 ${last})
    if(index EQUAL 0)
      set(part ${name})
    else()
      math(EXPR number "${index} + 1")
      set(part ${name}.part${number})
    endif()
    add_test(NAME ${part} COMMAND ${command})
    set_tests_properties(${part} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=${index}")
    if(labels)
      set_tests_properties(${part} PROPERTIES LABELS "${labels}")
    endif()
  endforeach()
endfunction()

# tiz_add_undefined_behaviour_test(<name> SOURCES <files>...)
# A plain test built from the given sources (the test and the library files
# it exercises) with the undefined-behaviour checks that abort at the first
# finding: numeric conversions and overflows of input read from outside.
function(tiz_add_undefined_behaviour_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  set(checks -fsanitize=float-cast-overflow,signed-integer-overflow,shift,bounds
             -fno-sanitize-recover=all)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(${name} PRIVATE ${TIZ_COMMON_WARNINGS} ${checks})
  target_link_options(${name} PRIVATE ${checks})
  target_link_libraries(${name} PRIVATE Qt6::Core GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# tiz_add_benchmark(<name> SOURCES <files>... LIBS <deps>...)
function(tiz_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TIZ_COMMON_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  tiz_link_sales_kinds(${name} ${ARG_LIBS})
endfunction()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt.
function(tiz_add_present_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}"
       AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tiz_add_tests_in_folder(LIBS <deps>...)
# The *_test.cpp files of the current folder make one test program, the
# *_dbtest.cpp files (run on SQLite and on PostgreSQL) another; the programs
# are named after the folder below tests/ ("core_values_tests").
function(tiz_add_tests_in_folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB plain CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  file(GLOB database CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_dbtest.cpp")
  file(RELATIVE_PATH area "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" area "${area}")
  if(plain)
    tiz_add_test_area(${area}_tests SOURCES ${plain} LIBS ${ARG_LIBS})
  endif()
  if(database)
    tiz_add_test_area(${area}_dbtests SOURCES ${database} LIBS ${ARG_LIBS} DATABASE)
  endif()
endfunction()

# Qt's moc step costs every target a scan and an extra compile (of an empty
# file where nothing needs moc), about a fifth of a cold build when every
# target had it. It stays on only for targets with a source, or the header
# beside one, that declares a Qt meta-object.
function(tiz_needs_moc target result)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(needs FALSE)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${folder}/${source}")
    endif()
    get_filename_component(stem "${source}" NAME_WLE)
    get_filename_component(dir "${source}" DIRECTORY)
    foreach(file IN ITEMS "${source}" "${dir}/${stem}.h")
      if(EXISTS "${file}")
        file(STRINGS "${file}" declared REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(declared)
          set(needs TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(needs)
      break()
    endif()
  endforeach()
  set(${result} ${needs} PARENT_SCOPE)
endfunction()

# tiz_moc_only_where_needed(<folder>): for every target below the folder.
function(tiz_moc_only_where_needed folder)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      tiz_needs_moc(${target} needs)
      if(NOT needs)
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
      endif()
    endif()
  endforeach()
  get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    tiz_moc_only_where_needed("${child}")
  endforeach()
endfunction()
