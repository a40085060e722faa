# QuickBooks export: a whole "Invoice" run into the qbXML test peer against
# building its request texts alone.
if(TARGET tiz_qbpeer)
  tiz_add_benchmark(qbexport_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/qbexport_bench.cpp
    LIBS tiz_exchange tiz_qbpeer tiz_testsupport tiz_benchsupport)
endif()
