# Backup and restore of a large database file through the program's commands,
# against copying the file and compressing it with gzip -6.
tiz_add_benchmark(backup_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/backup_bench.cpp"
  LIBS tiz_core tiz_db tiz_testsupport tiz_benchsupport)
