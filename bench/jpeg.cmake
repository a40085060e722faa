# The JPEG encoder against libjpeg-turbo, which is linked here only.
find_package(JPEG REQUIRED)
tiz_add_benchmark(jpeg_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/jpeg_bench.cpp" LIBS tiz_preview JPEG::JPEG)
