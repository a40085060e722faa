# The spreadsheet and CSV import: 100,000 items appended from CSV through the
# import window against sqlite3's own .import of the same file, and 60,000
# items updated from an .xls sheet against one prepared UPDATE per row.
if(TARGET tiz_testsupport)
  tiz_add_benchmark(csvimport_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/csvimport_bench.cpp"
    LIBS tiz_exchange tiz_db tiz_testsupport tiz_benchsupport)
endif()
