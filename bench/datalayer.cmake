# Data layer: reading a large rowset, writing a batch, the grid's first screen.
tiz_add_benchmark(datalayer_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/datalayer_bench.cpp
  LIBS tiz_platform Qt6::Widgets PkgConfig::SQLITE3 tiz_benchsupport)
