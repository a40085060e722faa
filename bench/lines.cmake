# Document editor lines: a quantity edit on a long invoice of the generated
# company against the hand-written per-item on-hand query.
tiz_add_benchmark(lines_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lines_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/scaleyardsticks.cpp
  LIBS tiz_documents_frame tiz_db tiz_benchsupport)
