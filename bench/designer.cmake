# The print-template designer: opening (reading the text, building the scene,
# painting it once), repainting and saving large templates against small ones,
# and Save against the template writer alone.
tiz_add_benchmark(designer_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/designer_bench.cpp"
                  LIBS tiz_templates_designer tiz_benchsupport)
