# Docking the item, customer and invoice lists on the generated company, and
# re-sorting them by a header, against the best hand-written queries.
tiz_add_benchmark(docking_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/docking_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/scaleyardsticks.cpp
  LIBS tiz_lists tiz_db tiz_benchsupport)
