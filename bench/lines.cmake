# Document editor lines: a quantity edit on a long invoice against a short one.
tiz_add_benchmark(lines_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lines_bench.cpp
  LIBS tiz_documents_frame tiz_db tiz_benchsupport)
