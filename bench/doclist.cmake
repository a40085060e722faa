# Document list: the invoice list over 100,000 invoices (with their lines),
# docked and its first screen shown.
tiz_add_benchmark(doclist_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/doclist_bench.cpp
  LIBS tiz_lists tiz_db tiz_benchsupport)
