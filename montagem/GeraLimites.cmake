# The layout's maximums that a plan built from towns must respect, read
# from the authority's schema of the manifest, so a new package brings its
# own numbers:
#   cmake -DESQUEMA=mdfeTiposBasico_v3.00.xsd -DSAIDA=LimitesDoLeiaute.h -P GeraLimites.cmake
file(READ "${ESQUEMA}" xsd)
set(corpo "")
foreach(par "infMunCarrega;kMaisCarregamentos" "infMunDescarga;kMaisDescarregamentos" "infPercurso;kMaisUFsDePercurso")
    list(GET par 0 elemento)
    list(GET par 1 nome)
    if(NOT xsd MATCHES "<xs:element name=\"${elemento}\"[^>]* maxOccurs=\"([0-9]+)\"")
        message(FATAL_ERROR "${ESQUEMA}: no maxOccurs for ${elemento}")
    endif()
    string(APPEND corpo "inline constexpr std::size_t ${nome} = ${CMAKE_MATCH_1}; // ${elemento}\n")
endforeach()
file(WRITE "${SAIDA}.novo" "// Generated from ${ESQUEMA} by GeraLimites.cmake.\n#pragma once\n\n#include <cstddef>\n\n${corpo}")
file(COPY_FILE "${SAIDA}.novo" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.novo")
