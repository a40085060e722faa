# Template layout: long invoices against short ones and against a bare loop
# that formats and measures the same texts; item labels with a bar code and
# a picture, laid out and printed to PDF.
tiz_add_benchmark(preview_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/preview_bench.cpp" LIBS tiz_preview tiz_benchsupport)
target_include_directories(preview_bench PRIVATE "${PROJECT_SOURCE_DIR}/tests")
