# Shared by the benchmarks: a company database in a temporary folder, the
# timing helpers and main (a QApplication around Google Benchmark).
add_library(tiz_benchsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/support/benchcompany.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/companyfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/queryresult.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/listreading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/benchcompanies.cpp)
# main is compiled into each benchmark, so it wins over any other main in a
# linked archive (the test support's).
target_sources(tiz_benchsupport INTERFACE ${CMAKE_CURRENT_LIST_DIR}/support/benchmain.cpp)
target_include_directories(tiz_benchsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(tiz_benchsupport PRIVATE ${TIZ_COMMON_WARNINGS})
target_link_libraries(tiz_benchsupport PUBLIC tiz_db tiz_companygenerator benchmark::benchmark)
