#pragma once

// Text taken from a file, made safe to print on a terminal line.

#include <optional>
#include <string>
#include <string_view>

// Characters that change how a line shows without showing themselves: the
// bidirectional controls, the zero-width ones, the line and paragraph
// separators. A terminal line or a JSON text shows them escaped.
bool Invisivel(unsigned long caractere);

// Control characters shown escaped (\n, \t, \x1b), bytes that are not
// UTF-8 as \xNN, invisible characters as \uNNNN, and the text cut after
// `maximo` characters with "…".
std::string ParaExibir(std::string_view texto, std::size_t maximo = 80);

// Text from a document is quoted at most this many characters long: a
// hostile field makes no answer larger than a short one.
inline constexpr std::size_t kMaiorCitacao = 200;

// Characters of UTF-8 text (bytes that begin one).
std::size_t Caracteres(std::string_view texto);

// A text too long to quote: the first kMaiorCitacao characters of its
// start, "…" and " (N bytes)", N its whole length.
std::string Cortado(std::string_view inicio, std::size_t tamanho);

// `texto` itself when it has at most kMaiorCitacao characters; else cut.
std::string Limitado(std::string_view texto);

// The well-formed UTF-8 sequence at texto[i] (Unicode's table of them: no
// overlong form, no surrogate, nothing past U+10FFFF): its length, its
// code point in *codigo; 0 when none begins there.
std::size_t SequenciaUtf8(std::string_view texto, std::size_t i, unsigned long* codigo = nullptr);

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
    // Appends another message, its quotes kept safe.
    TMensagem& Acrescentando(const TMensagem& outra);
    // Appends text from a file, between double quotes.
    TMensagem& Citando(std::string_view dado);
    // Appends text from a file as it is, without quotes; shown cut after
    // `maximo` characters.
    TMensagem& Mostrando(std::string_view dado, std::size_t maximo = 80);

private:
    std::optional<std::string> Segura; // set once text from a file is quoted
};
