# Printing: painting one page of a long print run against the same page
# alone, and reading and writing a large print template against splitting
# its text.
tiz_add_benchmark(print_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/print_bench.cpp" LIBS tiz_templates tiz_benchsupport)
