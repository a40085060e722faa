# Point of sale on the generated company: the screen's first screen against
# reading the item query into a rowset, a scan on 100,000 items against the
# same on 1,000, and a 200-line receipt's save against a bare prepared-insert
# loop of its rows.
tiz_add_benchmark(pos_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pos_bench.cpp
  LIBS tiz_documents_pos tiz_db tiz_benchsupport)
