/*
 * Converts between written dates and counts of days or seconds since 1970, checking the text
 * strictly on the way in. LeDataHora hands its first ten characters to LeData, which passes a
 * checked year, month and day to DiasDesde1970; DataEmTexto goes the other way. Text that does not
 * fit gives an empty optional.
 */
#include "abertos/Datas.h"

#include <cstdio>

// Howard Hinnant's days_from_civil, for any year.
long long DiasDesde1970(long long ano, unsigned mes, unsigned dia)
{
    // Years start in March here, which puts the leap day at the end. So 1970-01-01 is day 306 of
    // year 1969, day 135080 of era 4, and 4 * 146097 + 135080 - 719468 gives 0.
    ano -= mes <= 2;
    const long long era = (ano >= 0 ? ano : ano - 399) / 400;
    const long long anoDaEra = ano - era * 400;
    const long long diaDoAno = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5 + dia - 1;
    const long long diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
    return era * 146097 + diaDaEra - 719468;
}

namespace {

bool Digitos(std::string_view t, std::size_t de, std::size_t n, unsigned& valor)
{
    valor = 0;
    for (std::size_t i = de; i < de + n; ++i) {
        // Running past the end fails like a wrong character, so callers need no length test for
        // this.
        if (i >= t.size() || t[i] < '0' || t[i] > '9')
            return false;
        valor = valor * 10 + static_cast<unsigned>(t[i] - '0');
    }
    return true;
}

unsigned DiasDoMes(unsigned ano, unsigned mes)
{
    static const unsigned kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return mes == 2 && bissexto ? 29 : kDias[mes - 1];
}

} // namespace

std::optional<long long> LeData(std::string_view t)
{
    // DiasDoMes indexes a table by month, so the range of the month has to be tested before it is
    // called.
    unsigned ano = 0, mes = 0, dia = 0;
    if (t.size() < 10 || !Digitos(t, 0, 4, ano) || t[4] != '-' || !Digitos(t, 5, 2, mes) || t[7] != '-'
        || !Digitos(t, 8, 2, dia) || mes < 1 || mes > 12 || dia < 1 || dia > DiasDoMes(ano, mes))
        return std::nullopt;
    if (t.size() != 10)
        return std::nullopt;
    return DiasDesde1970(ano, mes, dia);
}

std::optional<TDataHora> LeDataHora(std::string_view t)
{
    unsigned hora = 0, minuto = 0, segundo = 0;
    if (t.size() < 20 || t[10] != 'T')
        return std::nullopt;
    const std::optional<long long> dia = LeData(t.substr(0, 10));
    if (!dia || !Digitos(t, 11, 2, hora) || t[13] != ':' || !Digitos(t, 14, 2, minuto) || t[16] != ':'
        || !Digitos(t, 17, 2, segundo) || hora > 23 || minuto > 59 || segundo > 59)
        return std::nullopt;
    long long deslocamento = 0;
    const std::string_view fuso = t.substr(19);
    unsigned h = 0, m = 0;
    if (fuso == "Z") {
        deslocamento = 0;
    } else if (fuso.size() == 6 && (fuso[0] == '+' || fuso[0] == '-') && Digitos(fuso, 1, 2, h) && fuso[3] == ':'
               && Digitos(fuso, 4, 2, m) && h <= 14 && m <= 59) {
        // The offset is subtracted below: 08:00 at -03:00 is 8 + 3, or 11:00 UTC.
        deslocamento = (fuso[0] == '-' ? -1 : 1) * static_cast<long long>(h * 3600 + m * 60);
    } else {
        return std::nullopt;
    }
    const long long local = *dia * 86400 + hora * 3600 + minuto * 60 + segundo;
    return TDataHora{*dia, local - deslocamento};
}

bool NaEraDoMdfe(long long dia)
{
    return dia >= kPrimeiroDiaDoMdfe && dia <= kUltimoDiaDoMdfe;
}

long long FimDoDiaNoBrasil(long long dia)
{
    // For day 0 this is 104399, which is 04:59:59 UTC on day 1.
    return (dia + 1) * 86400 + 5 * 3600 - 1;
}

std::string DataEmTexto(long long dia)
{
    // civil_from_days, the inverse of the above.
    const long long z = dia + 719468;
    // Division truncates toward zero, so a negative count is shifted first to round down.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2);
    char texto[64];
    std::snprintf(texto, sizeof texto, "%04lld-%02lld-%02lld", y, m, d);
    return texto;
}
