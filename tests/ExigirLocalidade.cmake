# Usage: cmake -DLOCALIDADE=pt_BR.UTF-8 -P ExigirLocalidade.cmake; fails when the C library lacks the locale.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND locale -a OUTPUT_VARIABLE instaladas RESULT_VARIABLE codigo)
# The C library lists "pt_BR.utf8" for "pt_BR.UTF-8".
string(REGEX REPLACE "\\.UTF-?8$" ".utf8" procurada "${LOCALIDADE}")
string(REGEX REPLACE "\\..*$" "" lingua "${LOCALIDADE}")
string(TOLOWER "${instaladas}" instaladas)
string(TOLOWER "${procurada}" procurada)
string(REPLACE "\n" ";" instaladas "${instaladas}")
if(NOT codigo EQUAL 0 OR NOT procurada IN_LIST instaladas)
    message(FATAL_ERROR "The locale ${LOCALIDADE} is not installed, so the tests would run in C: "
        "tools/instalar-dependencias.sh --testes generates it (or: localedef -i ${lingua} -f UTF-8 ${LOCALIDADE})")
endif()
message(STATUS "${LOCALIDADE} is installed")
