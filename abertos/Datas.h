#pragma once

// The dates and times of the authority's documents, as days and seconds
// since 1970-01-01, with no time-zone table: each carries its own offset.

#include <optional>
#include <string>
#include <string_view>

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long DiasDesde1970(long long ano, unsigned mes, unsigned dia);

// "AAAA-MM-DD": the day, or nothing when the text is no such date.
std::optional<long long> LeData(std::string_view texto);

// "AAAA-MM-DDThh:mm:ss" with an offset ("-03:00", "+00:00" or "Z"), as
// dhRecbto and dhRegEvento are written: the day as written there and the
// instant in seconds since 1970-01-01 UTC.
struct TDataHora {
    long long Dia = 0;
    long long Instante = 0;
};
std::optional<TDataHora> LeDataHora(std::string_view texto);

// The days the authority can have dated: it refuses an access key whose
// year is before 2012 (rejections 236 and 649), and its layout writes years
// as 20xx.
inline constexpr long long kPrimeiroDiaDoMdfe = 15340; // 2012-01-01
inline constexpr long long kUltimoDiaDoMdfe = 47481;   // 2099-12-31
bool NaEraDoMdfe(long long dia);

// The last instant of a day anywhere in Brazil (its end at UTC-05:00, in
// Acre): a time written with any offset after it is after that day.
long long FimDoDiaNoBrasil(long long dia);

// The day back as "AAAA-MM-DD".
std::string DataEmTexto(long long dia);
