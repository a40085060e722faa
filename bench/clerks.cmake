# Several clerks saving new invoices at the same moment, each on a
# connection and a thread of its own, on the SQLite file and on the server
# named by TIZ_PG_HOST, TIZ_PG_PORT, TIZ_PG_USER and TIZ_PG_PASSWORD.
tiz_add_benchmark(clerks_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/clerks_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/latencyproxy.cpp
  LIBS tiz_documents_frame tiz_templates tiz_core tiz_db tiz_benchsupport)
