#pragma once

// Text taken from a file, made safe to print on a terminal line.

#include <string>
#include <string_view>

// Control characters shown escaped (\n, \t, \x1b), bytes that are not
// UTF-8 as \xNN, and the text cut after `maximo` characters with "…".
std::string ParaExibir(std::string_view texto, std::size_t maximo = 80);

// True when `texto` is well-formed UTF-8.
bool EhUtf8Valido(std::string_view texto);

// A message that quotes text from a file: `Exata` keeps it as it was (for
// JSON), `Exibida` shows it made safe (for a terminal line).
struct TMensagem {
    std::string Exata;
    std::string Exibida;

    TMensagem() = default;
    TMensagem(std::string propria) : Exata(propria), Exibida(std::move(propria)) {} // NOLINT: our own text

    TMensagem& operator+=(std::string_view propria);
    // Appends text from a file, between double quotes.
    TMensagem& Citando(std::string_view dado);
};
