# Settings shared by every target of the project.
add_library(vitrix_configuracoes INTERFACE)
target_compile_features(vitrix_configuracoes INTERFACE cxx_std_17)
# Qt's and the system's headers come in as system includes, so these judge our own code only: standard C++,
# casts that say which kind they are, no stray semicolons, and class hierarchies whose virtual functions
# override what they mean to and are destroyed through their base.
target_compile_options(vitrix_configuracoes INTERFACE -Wall -Wextra
    $<$<COMPILE_LANGUAGE:CXX>:-Wpedantic -Wold-style-cast -Wextra-semi -Wnon-virtual-dtor -Woverloaded-virtual>)
# Qt's strict text (no silent conversion of bytes or URLs), no Q_FOREACH (it copies the container), no
# narrowing conversion between a signal's and a slot's arguments, nothing Qt deprecated before 6.4.
target_compile_definitions(vitrix_configuracoes INTERFACE
    QT_NO_CAST_FROM_BYTEARRAY QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER QT_NO_FOREACH
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# The station's own code says which encoding each literal is in; the tests, tools and benchmarks keep their
# shorter style. A target is the station's when VITRIX_ESTACAO is on where it is made (the root
# CMakeLists.txt turns it on for the station's folders).
define_property(TARGET PROPERTY VITRIX_ESTACAO INITIALIZE_FROM_VARIABLE VITRIX_ESTACAO
    BRIEF_DOCS "The station's own code: its literals say their encoding")
target_compile_definitions(vitrix_configuracoes INTERFACE
    $<$<BOOL:$<TARGET_PROPERTY:VITRIX_ESTACAO>>:QT_NO_CAST_FROM_ASCII>)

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
