# Turns the road data (estradas.tsv, capitais.tsv, fatores.tsv) into the C++
# arrays the suggestions compile in.
#   cmake -DESTRADAS=estradas.tsv -DCAPITAIS=capitais.tsv -DFATORES=fatores.tsv -DSAIDA=EstradasDados.cpp -P GeraEstradas.cmake
function(literal texto saida)
    string(REPLACE "\\" "\\\\" texto "${texto}")
    string(REPLACE "\"" "\\\"" texto "${texto}")
    set(${saida} "\"${texto}\"" PARENT_SCOPE)
endfunction()

set(ligacoes_rodovia Rodovia)
set(ligacoes_rodovia_restrita RodoviaRestrita)
set(ligacoes_balsa Balsa)
set(ligacoes_sem_ligacao SemLigacao)

file(STRINGS "${ESTRADAS}" linhas ENCODING UTF-8)
set(divisas "")
set(datas "")
set(quantas 0)
foreach(linha IN LISTS linhas)
    if(linha MATCHES "^#")
        continue()
    endif()
    if(NOT linha MATCHES "^([A-Z][A-Z])-([A-Z][A-Z])\t([a-z_]+)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t")
        message(FATAL_ERROR "${ESTRADAS}: malformed row: ${linha}")
    endif()
    set(a "${CMAKE_MATCH_1}")
    set(b "${CMAKE_MATCH_2}")
    set(ligacao "${ligacoes_${CMAKE_MATCH_3}}")
    if(NOT ligacao)
        message(FATAL_ERROR "${ESTRADAS}: ${a}-${b}: unknown crossing ${CMAKE_MATCH_3}")
    endif()
    literal("${CMAKE_MATCH_4}" aviso)
    set(pontos_texto "${CMAKE_MATCH_5}")
    set(acesso_texto "${CMAKE_MATCH_6}")
    literal("${CMAKE_MATCH_7}" rodovias)
    literal("${CMAKE_MATCH_8}" data)
    set(acesso "\"\", {0, 0}")
    if(acesso_texto)
        if(NOT acesso_texto MATCHES "^(${a}|${b}):(-?[0-9.]+),(-?[0-9.]+)$")
            message(FATAL_ERROR "${ESTRADAS}: ${a}-${b}: access not on one of its sides: ${acesso_texto}")
        endif()
        set(acesso "\"${CMAKE_MATCH_1}\", {${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}}")
    endif()
    set(pontos "")
    set(quantos_pontos 0)
    if(pontos_texto)
        string(REPLACE ";" "\\;" pontos_texto "${pontos_texto}")
        string(REGEX MATCHALL "-?[0-9.]+,-?[0-9.]+" pares "${pontos_texto}")
        foreach(par IN LISTS pares)
            string(REPLACE "," ", " par "${par}")
            string(APPEND pontos "{${par}}, ")
            math(EXPR quantos_pontos "${quantos_pontos} + 1")
        endforeach()
    endif()
    if(quantos_pontos GREATER 3)
        message(FATAL_ERROR "${ESTRADAS}: ${a}-${b}: at most three crossing points")
    endif()
    string(APPEND divisas "    {\"${a}\", \"${b}\", TLigacao::${ligacao}, ${aviso}, ${rodovias}, ${data}, {${pontos}}, ${quantos_pontos}, ${acesso}},\n")
    math(EXPR quantas "${quantas} + 1")
endforeach()

file(STRINGS "${CAPITAIS}" linhas ENCODING UTF-8)
set(capitais "")
foreach(linha IN LISTS linhas)
    if(linha MATCHES "^#")
        continue()
    endif()
    if(NOT linha MATCHES "^([A-Z][A-Z])\t([^\t]+)\t(-?[0-9.]+)\t(-?[0-9.]+)\t")
        message(FATAL_ERROR "${CAPITAIS}: malformed row: ${linha}")
    endif()
    literal("${CMAKE_MATCH_2}" nome)
    string(APPEND capitais "    {\"${CMAKE_MATCH_1}\", ${nome}, {${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}}},\n")
endforeach()

file(STRINGS "${FATORES}" linhas ENCODING UTF-8)
set(fatores "")
foreach(linha IN LISTS linhas)
    if(linha MATCHES "^#")
        continue()
    endif()
    if(NOT linha MATCHES "^([A-Z][A-Z])\t([0-9]+\\.[0-9]+)$")
        message(FATAL_ERROR "${FATORES}: malformed row: ${linha}")
    endif()
    if(CMAKE_MATCH_2 LESS 1 OR CMAKE_MATCH_2 GREATER 2)
        message(FATAL_ERROR "${FATORES}: ${CMAKE_MATCH_1}: a road factor outside 1 to 2")
    endif()
    string(APPEND fatores "    {\"${CMAKE_MATCH_1}\", ${CMAKE_MATCH_2}},\n")
endforeach()

file(WRITE "${SAIDA}.novo" "// Made from trip/estradas.tsv, trip/capitais.tsv and trip/fatores.tsv by trip/GeraEstradas.cmake.
#include \"trip/Estradas.h\"

const TDivisaRodoviaria kDivisasRodoviarias[] = {
${divisas}};
const std::size_t kQuantidadeDivisasRodoviarias = ${quantas};

const TCapital kCapitais[] = {
${capitais}};

const TFatorRodoviario kFatoresRodoviarios[] = {
${fatores}};
")
file(COPY_FILE "${SAIDA}.novo" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.novo")
