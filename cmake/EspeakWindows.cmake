# espeak-ng for the Windows build: the static library built with mingw-w64 (unpacked by tools/windows.sh
# from ../shared/espeak-ng-windows), and the files of Debian's espeak-ng-data that the Brazilian Portuguese
# voice reads, copied into espeak-ng-data/ beside the station for the tests and the installer.
set(VITRIX_ESPEAK_NG_WINDOWS ${PROJECT_SOURCE_DIR}/build-qt-windows/espeak-ng-1.51-mingw64
    CACHE PATH "espeak-ng built for Windows: include/, lib/libespeak-ng.a, COPYING")
set(VITRIX_DADOS_ESPEAK_NG /usr/lib/x86_64-linux-gnu/espeak-ng-data
    CACHE PATH "Debian's espeak-ng-data, of the same version as the Windows library")
if(NOT EXISTS ${VITRIX_ESPEAK_NG_WINDOWS}/lib/libespeak-ng.a)
    message(FATAL_ERROR "No espeak-ng for Windows in ${VITRIX_ESPEAK_NG_WINDOWS} (tools/windows.sh unpacks it)")
endif()

# The library was built to be a DLL's: each function carries an export directive, which would make the
# speech module export all of espeak-ng. A copy without them is linked instead.
set(biblioteca_espeak ${PROJECT_BINARY_DIR}/espeak-ng/libespeak-ng.a)
if(NOT EXISTS ${biblioteca_espeak} OR ${VITRIX_ESPEAK_NG_WINDOWS}/lib/libespeak-ng.a IS_NEWER_THAN ${biblioteca_espeak})
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/espeak-ng)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section .drectve
        ${VITRIX_ESPEAK_NG_WINDOWS}/lib/libespeak-ng.a ${biblioteca_espeak} COMMAND_ERROR_IS_FATAL ANY)
endif()
add_library(vitrix_espeak_ng STATIC IMPORTED)
set_target_properties(vitrix_espeak_ng PROPERTIES
    IMPORTED_LOCATION ${biblioteca_espeak}
    INTERFACE_INCLUDE_DIRECTORIES ${VITRIX_ESPEAK_NG_WINDOWS}/include
    # Otherwise the header declares every function as imported from a DLL.
    INTERFACE_COMPILE_DEFINITIONS "LIBESPEAK_NG_EXPORT;VITRIX_ESPEAK_NG_LIGADO")

set(VITRIX_ARQUIVOS_VOZ phondata phonindex phontab intonations pt_dict lang/roa/pt lang/roa/pt-BR)
set(VITRIX_PASTA_DADOS_VOZ ${PROJECT_BINARY_DIR}/espeak-ng-data)
set(copias)
set(saidas)
foreach(arquivo ${VITRIX_ARQUIVOS_VOZ})
    if(NOT EXISTS ${VITRIX_DADOS_ESPEAK_NG}/${arquivo})
        message(FATAL_ERROR "${VITRIX_DADOS_ESPEAK_NG}/${arquivo} is missing (package espeak-ng-data)")
    endif()
    get_filename_component(pasta ${arquivo} DIRECTORY)
    list(APPEND copias COMMAND ${CMAKE_COMMAND} -E make_directory ${VITRIX_PASTA_DADOS_VOZ}/${pasta}
        COMMAND ${CMAKE_COMMAND} -E copy ${VITRIX_DADOS_ESPEAK_NG}/${arquivo} ${VITRIX_PASTA_DADOS_VOZ}/${pasta}/)
    list(APPEND saidas ${VITRIX_PASTA_DADOS_VOZ}/${arquivo})
endforeach()
add_custom_command(OUTPUT ${saidas} ${copias} VERBATIM)
add_custom_target(vitrix_dados_voz ALL DEPENDS ${saidas})
