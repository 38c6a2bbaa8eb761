# The schemas the checks compile, carried inside the program, the library
# and the page's module, so every build validates against the same package
# without finding files at run time:
#   cmake -DPASTA=dir -DSAIDA=Embutidos.cpp -DARQUIVOS="a.xsd;b.xsd" -P Embute.cmake
set(corpo "")
set(tabela "")
foreach(nome IN LISTS ARQUIVOS)
    file(READ "${PASTA}/${nome}" xsd)
    if(xsd MATCHES "\\)xsd\"")
        message(FATAL_ERROR "${nome} holds the literal's delimiter")
    endif()
    string(MAKE_C_IDENTIFIER "${nome}" id)
    string(APPEND corpo "const char k_${id}[] = R\"xsd(${xsd})xsd\";\n")
    string(APPEND tabela "    {\"${nome}\", k_${id}, sizeof k_${id} - 1},\n")
endforeach()
file(WRITE "${SAIDA}.novo" "// Generated from ${PASTA} by Embute.cmake.\n#include \"esquema/Embutidos.h\"\n\nnamespace {\n${corpo}} // namespace\n\nconst TEsquemaEmbutido kEsquemasEmbutidos[] = {\n${tabela}};\nconst std::size_t kQuantosEsquemasEmbutidos = sizeof kEsquemasEmbutidos / sizeof kEsquemasEmbutidos[0];\n")
file(COPY_FILE "${SAIDA}.novo" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.novo")
