# Statements and payments in their fixed layouts: reading a statement over
# 10,000 invoices and 30,000 payment lines against the same rows read by
# hand-written SQL, long statements against short ones, many statements
# against fewer, long payments against short ones.
tiz_add_benchmark(statements_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/statements_bench.cpp
  LIBS tiz_layouts tiz_db tiz_benchsupport)
