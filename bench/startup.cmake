# Start-up on the generated company: the program in a process of its own
# (startup_child) with each remembered entry, its time to the main window and
# its peak memory.
add_executable(startup_child ${CMAKE_CURRENT_LIST_DIR}/startup_child.cpp)
target_compile_options(startup_child PRIVATE ${TIZ_COMMON_WARNINGS})
target_include_directories(startup_child PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(startup_child PRIVATE tiz_shell tiz_lists tiz_platform)
tiz_add_benchmark(startup_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp
  LIBS tiz_companygenerator tiz_benchsupport)
add_dependencies(startup_bench startup_child)
