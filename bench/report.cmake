# The report wizard: a grouped Shipping Report over a million invoice lines,
# its first page against the engine's own reading of that page's rows, and
# laying out every page against a report of ten thousand lines.
tiz_add_benchmark(report_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp" LIBS tiz_reports_wizard tiz_benchsupport)
