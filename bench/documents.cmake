# Document editor: a never-shown load of a stored 5,000-line invoice.
tiz_add_benchmark(documents_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/documents_bench.cpp
  LIBS tiz_documents_frame tiz_db tiz_benchsupport)
