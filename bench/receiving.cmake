# Item receipt: a new 5,000-line receipt saved with the items' cost update
# against the same save without it, and the landed-cost recalculation of
# 5,000 lines against 500 and against a bare loop over its formulas; on
# PostgreSQL (TIZ_PG_HOST) the save's round trips through the latency proxy
# at two sizes.
tiz_add_benchmark(receiving_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/receiving_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/latencyproxy.cpp
  LIBS tiz_documents_receiving tiz_db tiz_benchsupport)
