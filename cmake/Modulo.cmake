# A module folder: its sources, apart from the application's entry point, go into vitrix_core.
function(vitrix_modulo)
    file(GLOB fontes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER fontes EXCLUDE REGEX "/main\\.cpp$")
    target_sources(vitrix_core PRIVATE ${fontes})
endfunction()
