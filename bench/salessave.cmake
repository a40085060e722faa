# Sales editor save: a new 5,000-line invoice and a re-save of every line,
# against bare prepared statements for the same rows.
tiz_add_benchmark(salessave_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/salessave_bench.cpp
  LIBS tiz_documents_frame tiz_db tiz_benchsupport)
