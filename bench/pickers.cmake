# Pickers: the item picker on the generated company, first screen and
# positioning on a key, against hand-written queries.
tiz_add_benchmark(pickers_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pickers_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/scaleyardsticks.cpp
  LIBS tiz_lists tiz_db tiz_benchsupport)
