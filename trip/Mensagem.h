#pragma once

// Text taken from a file, made safe to print on a terminal line.

#include <optional>
#include <string>
#include <string_view>

// Control characters shown escaped (\n, \t, \x1b), bytes that are not
// UTF-8 as \xNN, and the text cut after `maximo` characters with "…".
std::string ParaExibir(std::string_view texto, std::size_t maximo = 80);

// True when `texto` is well-formed UTF-8.
bool EhUtf8Valido(std::string_view texto);

// A message that quotes text from a file: `Exata` keeps it as it was (for
// JSON), Exibida() shows it made safe (for a terminal line). Our own text
// is kept once: most messages quote nothing.
struct TMensagem {
    std::string Exata;

    TMensagem() = default;
    TMensagem(std::string propria) : Exata(std::move(propria)) {} // NOLINT: our own text

    const std::string& Exibida() const { return Segura ? *Segura : Exata; }

    TMensagem& operator+=(std::string_view propria);
    // Appends text from a file, between double quotes.
    TMensagem& Citando(std::string_view dado);

private:
    std::optional<std::string> Segura; // set once text from a file is quoted
};
