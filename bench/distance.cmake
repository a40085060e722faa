# The steps of a clerk on the generated company (full size; a hundredth
# with TIZ_DISTANCE_SIZES=small, which also keeps to 10 lines) on a server
# across the network, through a latency proxy of the benchmark's own at 0, 1
# and 10 ms (every editor kind also at 20 ms): round trips, time and the
# ratio to the floor, and for every editor kind the round-trip targets
# checked; the point of sale's open, first scan and receipt saves at every
# delay. The saves go to a copy of the company made for the run. Needs the
# server named by TIZ_PG_HOST, TIZ_PG_PORT, TIZ_PG_USER and TIZ_PG_PASSWORD
# (scripts/postgres.sh starts one).
tiz_add_benchmark(distance_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/distance_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/latencyproxy.cpp
  LIBS tiz_documents_frame tiz_documents_purchase_order tiz_documents_stockmove tiz_documents_payments tiz_documents_receiving tiz_documents_adjustment tiz_documents_pos tiz_masterdata
       tiz_lists tiz_templates tiz_core tiz_db tiz_companygenerator tiz_benchsupport)
