# Work-order editor: a never-shown load of a stored 1,000-line work order
# against hand-written reads of its header, lines and produced row, and the
# assembly-quantity change on 1,000 lines against 100 lines, per line; the
# saves of a new 1,000-line work order and transfer and a transfer re-save
# against bare prepared-statement loops of their rows, and on PostgreSQL
# their round trips through a latency proxy at 10 and 1,000 lines and those
# of the stored order's opening at 100 and 1,000 lines.
tiz_add_benchmark(workorder_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/workorder_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/latencyproxy.cpp
  LIBS tiz_documents_stockmove tiz_db tiz_benchsupport)
