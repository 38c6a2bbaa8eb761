#pragma once

// The text of a field. The document is parsed with text left as written (no
// references resolved, line ends as they are): only a handful of fields is
// ever read, so they are converted here, exactly as the parser would have,
// and the rest costs nothing. References are well formed by then.

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

// The number of a character reference, `t` just past "&#": its value
// (0x110000 for any past Unicode, however many digits) and how many
// characters its digits ("x" included) take; zero digits when none.
struct TNumeroDeReferencia {
    unsigned long Valor = 0;
    std::size_t Tamanho = 0;
    bool ComDigitos = false;
};
TNumeroDeReferencia NumeroDeReferencia(std::string_view t);

// Character data: references resolved, each CR LF or lone CR a LF. Stops
// once `saida` holds `limite` bytes or more; false when it stopped early.
bool AcrescentaTexto(std::string& saida, std::string_view bruto, std::size_t limite = std::string::npos);

// A CDATA section: only its line ends change. The same limit.
bool AcrescentaCdata(std::string& saida, std::string_view bruto, std::size_t limite = std::string::npos);

// An attribute's value: references resolved, each CR LF one blank, and each
// tab, LF or lone CR a blank.
std::string ValorDoAtributo(std::string_view bruto);

// Whether a raw value reads as written (no reference, no line end or tab).
bool ComoEscrito(std::string_view bruto);

// The element's character data and CDATA sections in order, untrimmed.
// Text longer than any value the layout admits is kept bounded, as
// Limitado (trip/Mensagem.h) writes it: a hostile field costs no more than
// a short one, and no check can take it for a value.
std::string TextoDoElemento(pugi::xml_node elemento);
