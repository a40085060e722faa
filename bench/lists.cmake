# Lists: printing a long list to PDF (docking and re-sorting: docking_bench).
tiz_add_benchmark(lists_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lists_bench.cpp
  LIBS tiz_lists tiz_db tiz_benchsupport)
