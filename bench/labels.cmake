# Label sheets: a late page against the first, long sheets to PDF, and the
# JPEG export at two zooms.
tiz_add_benchmark(labels_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/labels_bench.cpp" LIBS tiz_preview)
