# Saving an item with 500 components against the bare prepared inserts.
tiz_add_benchmark(itemsave_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/itemsave_bench.cpp
  LIBS tiz_masterdata tiz_db tiz_benchsupport)
