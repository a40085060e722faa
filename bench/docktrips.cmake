# Docking the item, customer and invoice lists on the generated company on a
# server across the network (a latency proxy at 0 and 10 ms): the round trips
# to the first screen at full size and at a tenth, the time and its floor.
tiz_add_benchmark(docktrips_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/docktrips_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/latencyproxy.cpp
  LIBS tiz_lists tiz_db tiz_companygenerator tiz_benchsupport)
