# Database views: the stock view against a hand-written GROUP BY over the same tables.
tiz_add_benchmark(views_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/views_bench.cpp
  LIBS tiz_db tiz_benchsupport)
