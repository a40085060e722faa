# Sales document totals: one line's quantity change on a long and a short
# invoice in never-shown editors.
tiz_add_benchmark(linetotals_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/linetotals_bench.cpp
  LIBS tiz_documents_frame tiz_db)
