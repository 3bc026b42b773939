# A module folder: its sources, apart from the application's entry point, go into vitrix_core.
# vitrix_modulo(EXCETO a.cpp b.cpp) leaves the named files out.
function(vitrix_modulo)
    cmake_parse_arguments(MODULO "" "" "EXCETO" ${ARGN})
    file(GLOB fontes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER fontes EXCLUDE REGEX "/main\\.cpp$")
    foreach(arquivo ${MODULO_EXCETO})
        list(REMOVE_ITEM fontes ${CMAKE_CURRENT_SOURCE_DIR}/${arquivo})
    endforeach()
    target_sources(vitrix_core PRIVATE ${fontes})
endfunction()
