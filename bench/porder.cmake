# Purchase-order editor: a new 5,000-line order against bare prepared
# inserts, a first-line delete with a receipt on every line against the same
# without receipts, and a quantity edit on a long order against a short one.
tiz_add_benchmark(porder_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/porder_bench.cpp
  LIBS tiz_documents_purchase_order tiz_db tiz_benchsupport)
