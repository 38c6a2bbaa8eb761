#pragma once

// The fields of an MDF-e trip as a document gives them (text untrimmed),
// what the judge of a document reads. Lists stop at the layout's maxima;
// the counts go on.

#include <cstddef>
#include <string>
#include <vector>

// The layout's maxima (versions 1.00 and 3.00 alike for the route and the
// loading municipalities; 3.00 admits the most unloading municipalities).
inline constexpr std::size_t kMaximoInfPercurso = 25;
inline constexpr std::size_t kMaximoInfMunCarrega = 50;
inline constexpr std::size_t kMaximoInfMunDescarga = 1000;

// A municipality as the document gives it: cMunCarrega and xMunCarrega, or
// cMunDescarga and xMunDescarga.
struct TMunicipioDoDocumento {
    std::string Codigo;
    std::string Nome;
};

struct TViagem {
    long Modal = 1; // 1 road, 2 air, 3 water, 4 rail
    std::string UFIni;
    std::string UFFim;
    // Of the first kMaximoInfPercurso infPercurso: the first UFPer of each
    // that has one, and how many UFPer each holds.
    std::vector<std::string> Percurso;
    std::vector<std::size_t> UFPerPorInfPercurso;
    std::size_t InfPercurso = 0; // all of them
    std::vector<TMunicipioDoDocumento> MunicipiosCarregamento; // in order, up to the maximum
    std::size_t InfMunCarrega = 0;
    std::vector<TMunicipioDoDocumento> MunicipiosDescarregamento; // in order, up to the maximum
    std::size_t InfMunDescarga = 0;
    // What the rules of one document alone ask besides (empty or 0 when the
    // document does not say).
    std::string TpEmit;                 // "1" transport service, "2" own cargo, "3" global CT-e
    bool CarregamentoPosterior = false; // indCarregaPosterior 1
    std::vector<std::string> Placas;    // of the traction vehicle, then each trailer (rodo)
    std::size_t DocumentosNoInfDoc = 0; // infCTe, infNFe and infMDFeTransp of every infMunDescarga read
    std::size_t MdfeReferenciados = 0;  // infMDFeTransp among them
};
