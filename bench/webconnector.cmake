# QuickBooks import through the Web Connector service: the "Invoice" run with a
# client playing the Web Connector in front of the qbXML test peer, against
# the same run against the peer directly.
if(TARGET tiz_webconnectorclient)
  tiz_add_benchmark(webconnector_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/webconnector_bench.cpp
    LIBS tiz_exchange tiz_qbpeer tiz_webconnectorclient tiz_testsupport tiz_benchsupport)
endif()
