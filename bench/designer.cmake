# The print-template designer: opening (reading the text, building the scene,
# painting it once), repainting and saving large templates against small ones,
# and Save against the template writer alone.
tiz_add_benchmark(designer_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/designer_bench.cpp"
                  LIBS tiz_templates_designer tiz_benchsupport)
# Editing a band of many elements against a band of few: a rubber-band step,
# a label's live move and a shape's outline, each repainted.
tiz_add_benchmark(designerediting_bench SOURCES "${CMAKE_CURRENT_LIST_DIR}/designerediting_bench.cpp"
                  LIBS tiz_templates_designer tiz_benchsupport)
