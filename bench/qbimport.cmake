# QuickBooks import: a whole "Invoice" run against reading its answers alone,
# and on PostgreSQL (TIZ_PG_HOST) a run through a latency proxy at 0, 1 and
# 10 ms: round trips and time per invoice. The recorded answers come from the
# qbXML test peer, built with the tests.
if(TARGET tiz_qbpeer)
  tiz_add_benchmark(qbimport_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/qbimport_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/latencyproxy.cpp
    LIBS tiz_exchange tiz_qbpeer tiz_testsupport tiz_benchsupport)
endif()
