# Inventory adjustment over 10,000 items and 1,000,000 stock rows: the item
# list for every location and for one against hand-written stock queries,
# the differences of 10,000 rows against 1,000 per row, and the save of
# 10,000 differences against a bare prepared-insert loop, also on
# PostgreSQL through the latency proxy, counting the save's round trips.
tiz_add_benchmark(adjustment_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/adjustment_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/latencyproxy.cpp
  LIBS tiz_documents_adjustment tiz_db tiz_benchsupport)
