# Fewer amount decimals at Our Company's save: every stored document settled
# to whole units on the generated company, against the hand-written rounding
# of every amount column in one statement a column, and the longest wait
# for Stop between two pieces; the first open's settling of paid documents,
# also on PostgreSQL through the latency proxy, counting its round trips.
tiz_add_benchmark(decimalsettle_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/decimalsettle_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/latencyproxy.cpp
  LIBS tiz_core tiz_db tiz_benchsupport)
