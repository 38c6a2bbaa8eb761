// Signs every *.xml manifest of a folder in place, as an emitter signs
// them, with one throwaway 2048-bit key and its self-signed e-CNPJ
// certificate (CNPJ 99999999000191) made here: the benchmark's signed
// documents, each its own digest and RSA value.
//   assina_pasta FOLDER

#include "tests/AssinaturaDeTeste.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: assina_pasta PASTA\n");
        return 2;
    }
    teste::TChave chave(teste::NomeAlternativo(3, "99999999000191"), "20260101000000", "20271231235959", 2048);
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(argv[1])) {
        if (e.path().extension() != ".xml")
            continue;
        std::string xml;
        {
            std::ifstream f(e.path(), std::ios::binary);
            xml.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
        std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << teste::Assina(xml, chave);
        ++n;
    }
    std::printf("%zu documents signed\n", n);
    return 0;
}
