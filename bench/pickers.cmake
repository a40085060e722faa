# Pickers: the item picker over 100,000 items, first screen and positioning
# on a found row.
tiz_add_benchmark(pickers_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pickers_bench.cpp
  LIBS tiz_lists tiz_db tiz_benchsupport)
