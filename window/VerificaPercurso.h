#pragma once

// The route rules of an MDF-e trip. Plain C++: the window and the tools
// share them.

#include <exception>
#include <string>
#include <vector>

// A broken rule; what() is the complete Portuguese sentence to show (UTF-8).
// Regra() says which of the route rules raised it, 1 to 8 in the order they
// are checked, so no caller has to tell the sentences apart; 0 for any
// other failure.
class Exception : public std::exception {
public:
    explicit Exception(std::string mensagem, int regra = 0) : Mensagem(std::move(mensagem)), NumeroDaRegra(regra) {}
    const char* what() const noexcept override { return Mensagem.c_str(); }
    int Regra() const noexcept { return NumeroDaRegra; }

private:
    std::string Mensagem;
    int NumeroDaRegra;
};

// The answer to a valid trip, as the window's panel shows it.
inline constexpr const char* kPercursoValido = "O Percurso informado é VÁLIDO !";

// Returns when the trip S -> route -> F agrees with the borders between the
// units; otherwise throws Exception naming the first rule broken.
void VerificaPercurso(const std::string& S, const std::string& F,
                      const std::vector<std::string>& route);
