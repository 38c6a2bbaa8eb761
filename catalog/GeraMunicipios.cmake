# Turns the IBGE table (municipios-ibge.tsv) into the C++ array the core
# compiles in, checking each row: seven digits, in order, and a unit whose
# IBGE code begins the municipality's; and the seats' coordinates
# (municipios-coordenadas.csv) into an array beside it, the same codes in
# the same order, in millionths of a degree.
#   cmake -DENTRADA=municipios-ibge.tsv -DSEDES=municipios-coordenadas.csv -DSAIDA=MunicipiosIbge.cpp
#         -P GeraMunicipios.cmake
set(ufs 12 AC 27 AL 13 AM 16 AP 29 BA 23 CE 53 DF 32 ES 52 GO 21 MA 31 MG 50 MS 51 MT 15 PA 25 PB 26 PE
        22 PI 41 PR 33 RJ 24 RN 11 RO 14 RR 43 RS 42 SC 28 SE 35 SP 17 TO)
while(ufs)
    list(POP_FRONT ufs codigo sigla)
    set(uf_${codigo} ${sigla})
endwhile()

file(STRINGS "${ENTRADA}" linhas ENCODING UTF-8)
set(corpo "")
set(nomes "")
set(deslocamento 0)
set(anterior 0)
set(quantos 0)
foreach(linha IN LISTS linhas)
    if(linha MATCHES "^#")
        continue()
    endif()
    if(NOT linha MATCHES "^([0-9][0-9])([0-9][0-9][0-9][0-9][0-9])\t([A-Z][A-Z])\t([^\t]+)$")
        message(FATAL_ERROR "${ENTRADA}: malformed row: ${linha}")
    endif()
    set(codigo "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    set(prefixo "${CMAKE_MATCH_1}")
    set(uf "${CMAKE_MATCH_3}")
    set(nome "${CMAKE_MATCH_4}")
    if(NOT uf_${prefixo} STREQUAL uf)
        message(FATAL_ERROR "${ENTRADA}: ${codigo} is listed in ${uf}, its code says ${uf_${prefixo}}")
    endif()
    if(NOT codigo GREATER anterior)
        message(FATAL_ERROR "${ENTRADA}: ${codigo} out of order")
    endif()
    set(anterior ${codigo})
    # The names go into one array of bytes, each ended by a zero, so that
    # the table holds offsets, not pointers the loader would have to fix.
    string(HEX "${nome}" hexa)
    string(LENGTH "${hexa}" digitos)
    string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hexa}")
    string(APPEND nomes "${bytes}0,\n")
    string(APPEND corpo "    {${codigo}, ${deslocamento}},\n")
    math(EXPR deslocamento "${deslocamento} + ${digitos} / 2 + 1")
    math(EXPR quantos "${quantos} + 1")
endforeach()

# Decimal degrees to millionths, exactly: "-9.90571" is -9905710.
function(milionesimos texto saida)
    if(NOT texto MATCHES "^(-?)([0-9]+)\\.?([0-9]*)$")
        message(FATAL_ERROR "${SEDES}: malformed coordinate: ${texto}")
    endif()
    set(sinal "${CMAKE_MATCH_1}")
    set(inteira "${CMAKE_MATCH_2}")
    set(fracao "${CMAKE_MATCH_3}000000")
    string(SUBSTRING "${fracao}" 0 6 fracao)
    string(REGEX REPLACE "^0+([0-9])" "\\1" fracao "${fracao}")
    math(EXPR valor "${inteira} * 1000000 + ${fracao}")
    set(${saida} "${sinal}${valor}" PARENT_SCOPE)
endfunction()

file(STRINGS "${ENTRADA}" linhas ENCODING UTF-8)
set(codigos "")
foreach(linha IN LISTS linhas)
    if(linha MATCHES "^([0-9]+)\t")
        list(APPEND codigos "${CMAKE_MATCH_1}")
    endif()
endforeach()
file(STRINGS "${SEDES}" pontos ENCODING UTF-8)
list(POP_FRONT pontos cabecalho)
if(NOT cabecalho STREQUAL "codigo_ibge,latitude,longitude")
    message(FATAL_ERROR "${SEDES}: unexpected header: ${cabecalho}")
endif()
set(sedes "")
foreach(ponto IN LISTS pontos)
    if(NOT ponto MATCHES "^([0-9]+),([^,]+),([^,]+)$")
        message(FATAL_ERROR "${SEDES}: malformed row: ${ponto}")
    endif()
    set(codigo "${CMAKE_MATCH_1}")
    milionesimos("${CMAKE_MATCH_2}" latitude)
    milionesimos("${CMAKE_MATCH_3}" longitude)
    list(POP_FRONT codigos esperado)
    if(NOT codigo STREQUAL esperado)
        message(FATAL_ERROR "${SEDES}: ${codigo} where the IBGE table has ${esperado}")
    endif()
    # Brazil lies between 34 degrees south and 6 north, 74 and 28 west.
    if(latitude LESS -34000000 OR latitude GREATER 6000000 OR longitude LESS -74000000 OR longitude GREATER -28000000)
        message(FATAL_ERROR "${SEDES}: ${codigo} lies outside Brazil")
    endif()
    string(APPEND sedes "    {${latitude}, ${longitude}},\n")
endforeach()
if(codigos)
    message(FATAL_ERROR "${SEDES}: no seat for ${codigos}")
endif()

file(WRITE "${SAIDA}.novo" "// Made from catalog/municipios-ibge.tsv and catalog/municipios-coordenadas.csv
// by catalog/GeraMunicipios.cmake.
#include \"catalog/Municipios.h\"

const char kNomesIbge[] = {
${nomes}};
const TLinhaIbge kLinhasIbge[] = {
${corpo}};
const std::size_t kQuantidadeMunicipiosIbge = ${quantos};
const TSedeIbge kSedesIbge[] = {
${sedes}};
")
file(COPY_FILE "${SAIDA}.novo" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.novo")
