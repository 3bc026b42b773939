# Settings shared by every target of the project.
add_library(vitrix_configuracoes INTERFACE)
target_compile_features(vitrix_configuracoes INTERFACE cxx_std_17)
target_compile_options(vitrix_configuracoes INTERFACE -Wall -Wextra)
target_compile_definitions(vitrix_configuracoes INTERFACE
    QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)

option(VITRIX_WERROR "Treat warnings as errors" OFF)
if(VITRIX_WERROR)
    target_compile_options(vitrix_configuracoes INTERFACE -Werror)
endif()

option(VITRIX_SANITIZAR "Build with address and undefined-behaviour sanitizers" OFF)
if(VITRIX_SANITIZAR)
    target_compile_options(vitrix_configuracoes INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(vitrix_configuracoes INTERFACE -fsanitize=address,undefined)
endif()

# libFuzzer targets (tests/fuzz): clang only, everything instrumented for coverage and the sanitizers.
option(VITRIX_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(VITRIX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VITRIX_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
    endif()
    target_compile_options(vitrix_configuracoes INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(vitrix_configuracoes INTERFACE -fsanitize=address,undefined)
endif()
