# The takeover of a sibling edition's Access file: a generated file of 2,000
# orders, 2,000 invoices with 10,000 lines, 1,000 receipts and 2,000
# payments copied into a new database, against reading the same tables
# through libmdb alone.
# The file is read by the reading program the build puts beside the program
# (app/), not beside the benchmark: the benchmark is told where.
if(TARGET tiz_testsupport AND TARGET tiz_qbpeer AND TARGET tiz_exchange_sibling AND TARGET izeziv-mdbread)
  pkg_check_modules(BENCH_LIBMDB REQUIRED IMPORTED_TARGET libmdb)
  tiz_add_benchmark(siblingimport_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/siblingimport_bench.cpp"
    LIBS tiz_exchange_sibling tiz_qbpeer tiz_db tiz_testsupport tiz_benchsupport PkgConfig::BENCH_LIBMDB)
  add_dependencies(siblingimport_bench izeziv-mdbread)
  target_compile_definitions(siblingimport_bench PRIVATE TIZ_BUILT_MDB_READER="$<TARGET_FILE:izeziv-mdbread>")
endif()
