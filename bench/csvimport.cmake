# The spreadsheet and CSV import: 100,000 items appended from CSV through the
# import window against sqlite3's own .import of the same file, and 60,000
# items updated from an .xls sheet against one prepared UPDATE per row.
# The workbooks are read by the reading program the build puts beside the
# program (app/), not beside the benchmark: the benchmark is told where.
if(TARGET tiz_testsupport AND TARGET izeziv-sheetread)
  tiz_add_benchmark(csvimport_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/csvimport_bench.cpp"
    LIBS tiz_exchange tiz_db tiz_testsupport tiz_benchsupport)
  add_dependencies(csvimport_bench izeziv-sheetread)
  target_compile_definitions(csvimport_bench PRIVATE TIZ_BUILT_SHEET_READER="$<TARGET_FILE:izeziv-sheetread>")
endif()
