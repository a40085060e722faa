# Lists: docking the item list over 100,000 items, re-sorting by a header,
# printing a long list to PDF.
tiz_add_benchmark(lists_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lists_bench.cpp
  LIBS tiz_lists tiz_db tiz_benchsupport)
