# Payment editor: applying one of a customer's 10,000 open invoices against
# an indexed query of its total and open applications, and saving a new
# payment of 1,000 applications against a bare prepared-insert loop.
tiz_add_benchmark(payments_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/payments_bench.cpp
  LIBS tiz_documents_payments tiz_db tiz_benchsupport)
