# Find in a list: every row found by its own text from the first row, at
# 5,000 and at 40,000 rows (the time per row must stay within 2x).
tiz_add_benchmark(find_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/find_bench.cpp
  LIBS tiz_lists tiz_db tiz_benchsupport)
