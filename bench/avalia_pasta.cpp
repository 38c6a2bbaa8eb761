// The program's own time to judge a document, beside the page's: the
// documents of a folder read into memory first, then each judged through
// trv_avalia_mdfe, as the page's module judges them; the median of three
// rounds, in microseconds per document.
//   avalia_pasta FOLDER

#include <trevandor/percurso.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: avalia_pasta PASTA\n");
        return 2;
    }
    std::vector<std::string> documentos;
    for (const auto& e : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream f(e.path(), std::ios::binary);
        documentos.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::vector<char> saida(65536);
    std::vector<double> rodadas;
    for (int r = 0; r < 4; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const std::string& d : documentos)
            trv_avalia_mdfe(d.data(), d.size(), saida.data(), saida.size());
        rodadas.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count()
                          / static_cast<double>(documentos.size()));
    }
    rodadas.erase(rodadas.begin()); // the first warms the caches
    std::sort(rodadas.begin(), rodadas.end());
    std::printf("%.1f\n", rodadas[1]);
}
