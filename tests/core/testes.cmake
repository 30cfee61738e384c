# Included by tests/CMakeLists.txt (one directory scope for every test program).
file(GLOB OV_FONTES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.h ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
ov_adicionar_testes(testes_core FONTES ${OV_FONTES} BIBLIOTECAS ov_core OpenSSL::SSL OpenSSL::Crypto z)
