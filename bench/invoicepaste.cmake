# "&Paste Invoice": a 5,000-line invoice pasted into a new sales document,
# against a hand-written read of its lines and one totals pass, on both
# engines, and on PostgreSQL through the latency proxy, counting round trips.
tiz_add_benchmark(invoicepaste_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/invoicepaste_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/latencyproxy.cpp
  LIBS tiz_documents_frame tiz_documents_sales tiz_db tiz_benchsupport)
