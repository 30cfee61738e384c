# Included by tests/CMakeLists.txt (one directory scope for every test program).
file(GLOB OV_FONTES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/teste_*.cpp)
ov_adicionar_testes(testes_products FONTES ${OV_FONTES} BIBLIOTECAS ov_products)
