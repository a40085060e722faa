# The issue's company at full size and at a tenth: the program's per-item
# stock steps, and the per-item query and views the lists read, each against
# the best hand-written query.
tiz_add_benchmark(scale_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scale_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/scaleyardsticks.cpp
  LIBS tiz_documents_frame tiz_masterdata tiz_db tiz_benchsupport)
tiz_add_benchmark(scaleviews_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scaleviews_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/scaleyardsticks.cpp
  LIBS tiz_db tiz_benchsupport)
