# Included by tests/CMakeLists.txt (one directory scope for every test program).
file(GLOB OV_FONTES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/teste_*.cpp)
ov_adicionar_testes(testes_widgets FONTES ${OV_FONTES} BIBLIOTECAS ov_widgets)
# The palette test reads the sources to find role numbers written outside the palette.
target_compile_definitions(testes_widgets_objetos PRIVATE
  OV_PASTA_FONTES="${PROJECT_SOURCE_DIR}/src")
