# The screen-template page of a 5,000-line invoice, timed against reading
# its header and lines through the data layer.
tiz_add_benchmark(screenpage_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screenpage_bench.cpp
  LIBS tiz_reports tiz_db tiz_benchsupport)
