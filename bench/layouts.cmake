# Fixed document layouts: long invoices against short ones and against a
# bare loop measuring the same texts, many invoices against fewer, and
# showing page 1 of a long print list.
tiz_add_benchmark(layouts_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/layouts_bench.cpp" LIBS tiz_layouts tiz_benchsupport)
