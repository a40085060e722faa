# The company generator: shared by the benchmarks and the tests that check
# figures on a generated company, so it is defined before either.
add_library(tiz_companygenerator STATIC
  ${CMAKE_CURRENT_LIST_DIR}/companysize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/companygenerator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generatedcompany.cpp)
target_include_directories(tiz_companygenerator PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_options(tiz_companygenerator PRIVATE ${TIZ_COMMON_WARNINGS})
target_link_libraries(tiz_companygenerator PUBLIC tiz_db)
