# Fewer amount decimals at Our Company's save: every stored document settled
# to whole units on the generated company, against the hand-written rounding
# of every amount column in one statement a column, and the longest wait
# for Stop between two pieces.
tiz_add_benchmark(decimalsettle_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/decimalsettle_bench.cpp
  LIBS tiz_core tiz_db tiz_benchsupport)
