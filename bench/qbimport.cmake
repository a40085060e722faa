# QuickBooks import: a whole "Invoice" run against reading its answers alone.
# The recorded answers come from the qbXML test peer, built with the tests.
if(TARGET tiz_qbpeer)
  tiz_add_benchmark(qbimport_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/qbimport_bench.cpp
    LIBS tiz_exchange tiz_qbpeer tiz_testsupport tiz_benchsupport)
endif()
