# The Windows installer: vitrix.exe and its kiosk supervisor vitrix-quiosque.exe, with the Qt DLLs and
# plug-ins the station loads, the mingw runtime, and the speech module with the Brazilian Portuguese voice's
# data, put together in instalador/arquivos and packed by NSIS into vitrix-<version>-setup.exe. espeak-ng's
# licence goes in with it, and its source beside the installer, to be handed on with it.
find_program(VITRIX_MAKENSIS makensis)
set(VITRIX_PASTA_COMPARTILHADA ${PROJECT_SOURCE_DIR}/../shared
    CACHE PATH "The project's shared folder, where espeak-ng's source for Windows is kept")
get_target_property(VITRIX_QT_CORE Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(VITRIX_QT_BIN ${VITRIX_QT_CORE} DIRECTORY)
get_filename_component(VITRIX_QT_PLUGINS ${VITRIX_QT_BIN}/../plugins ABSOLUTE)
# The mingw runtime is the cross-compiler's own, outside the Windows find root.
set(VITRIX_MINGW_RUNTIME)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE caminho OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${caminho}" OR NOT EXISTS "${caminho}")
        message(FATAL_ERROR "The mingw runtime ${dll} was not found")
    endif()
    list(APPEND VITRIX_MINGW_RUNTIME ${caminho})
endforeach()

set(VITRIX_INSTALADOR ${CMAKE_BINARY_DIR}/vitrix-${PROJECT_VERSION}-setup.exe)
# The upgrade test packs these files again as an older version.
set(VITRIX_ARQUIVOS_INSTALADOR ${CMAKE_BINARY_DIR}/instalador/arquivos)
set(arquivos ${VITRIX_ARQUIVOS_INSTALADOR})
set(VITRIX_PLUGINS platforms/qwindows.dll sqldrivers/qsqlite.dll sqldrivers/qsqlodbc.dll
    styles/qwindowsvistastyle.dll imageformats/qgif.dll imageformats/qico.dll)
set(copias)
if(TARGET vitrix_voz)
    set(fonte_espeak ${VITRIX_PASTA_COMPARTILHADA}/espeak-ng-windows/espeak-ng-1.51-fonte-sem-dictsource.tar.xz)
    list(APPEND copias COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vitrix_voz> ${arquivos}/
        COMMAND ${CMAKE_STRIP} ${arquivos}/$<TARGET_FILE_NAME:vitrix_voz>
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${VITRIX_PASTA_DADOS_VOZ} ${arquivos}/espeak-ng-data
        COMMAND ${CMAKE_COMMAND} -E make_directory ${arquivos}/licencas/espeak-ng
        COMMAND ${CMAKE_COMMAND} -E copy ${VITRIX_ESPEAK_NG_WINDOWS}/COPYING
            ${PROJECT_SOURCE_DIR}/pacote/windows/espeak-ng-LEIAME.txt ${arquivos}/licencas/espeak-ng/)
    if(EXISTS ${fonte_espeak})
        list(APPEND copias COMMAND ${CMAKE_COMMAND} -E copy ${fonte_espeak} ${CMAKE_BINARY_DIR}/)
    endif()
endif()
foreach(plugin ${VITRIX_PLUGINS})
    get_filename_component(pasta ${plugin} DIRECTORY)
    list(APPEND copias COMMAND ${CMAKE_COMMAND} -E make_directory ${arquivos}/${pasta}
        COMMAND ${CMAKE_COMMAND} -E copy ${VITRIX_QT_PLUGINS}/${plugin} ${arquivos}/${pasta}/)
endforeach()

add_custom_command(OUTPUT ${VITRIX_INSTALADOR}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${arquivos}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arquivos}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vitrix> $<TARGET_FILE:vitrix_quiosque_windows> ${VITRIX_MINGW_RUNTIME}
        ${VITRIX_QT_BIN}/Qt6Core.dll ${VITRIX_QT_BIN}/Qt6Gui.dll ${VITRIX_QT_BIN}/Qt6Widgets.dll
        ${VITRIX_QT_BIN}/Qt6Sql.dll ${arquivos}/
    ${copias}
    COMMAND ${CMAKE_STRIP} ${arquivos}/vitrix.exe ${arquivos}/vitrix-quiosque.exe
    COMMAND ${VITRIX_MAKENSIS} -V2 -DVERSAO=${PROJECT_VERSION} -DORIGEM=${arquivos}
        -DSAIDA=${VITRIX_INSTALADOR} ${PROJECT_SOURCE_DIR}/pacote/windows/vitrix.nsi
    DEPENDS vitrix vitrix_quiosque_windows $<TARGET_NAME_IF_EXISTS:vitrix_voz>
        $<TARGET_NAME_IF_EXISTS:vitrix_dados_voz> ${PROJECT_SOURCE_DIR}/pacote/windows/vitrix.nsi
    COMMENT "Windows installer vitrix-${PROJECT_VERSION}-setup.exe"
    VERBATIM)
add_custom_target(instalador DEPENDS ${VITRIX_INSTALADOR})
