#pragma once

// A verdict as a line of text for a terminal: what a file or a trip given
// by hand answers. Text taken from a file comes made safe to print.

#include "trip/Veredito.h"

#include <string>

// "CAMINHO: sentence", with "não verificado: " or "erro: " before the
// sentence when the verdict is one of those; the path shown safely, uncut.
std::string LinhaDoDocumento(const std::string& caminho, const TVeredito& veredito);

// The same sentence, with its prefix, and the document's text in it as it
// is (for a page or a table, which show text, not a terminal).
std::string FraseDoDocumento(const TVeredito& veredito);

// The sentence of a trip given by hand, as the window shows it.
std::string LinhaDoPercurso(const TVeredito& veredito);

// Its notices as the window shows them beside the answer, "Atenção: …";
// empty when there are none.
std::string LinhaDeAvisos(const TVeredito& veredito);
