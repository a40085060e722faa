# HTML pages: 500 invoices of 10 lines and a statement over 5,000 invoices,
# each timed against reading the same rows through the data layer.
tiz_add_benchmark(htmlpages_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/htmlpages_bench.cpp
  LIBS tiz_reports tiz_db tiz_benchsupport)
