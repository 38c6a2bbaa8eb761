// Any bytes through trv_avalia_mdfe: the answer is always one JSON object,
// the snprintf convention holds at every buffer size tried (a cut never
// splitting a character), and the object is the program's line for the same
// bytes less its "arquivo".

#include "documento/JulgaMdfe.h"
#include "print/JsonDoDocumento.h"

#include <trevandor/percurso.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Exige(bool condicao)
{
    if (!condicao)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int n = trv_avalia_mdfe(data, size, nullptr, 0);
    Exige(n > 0);
    std::vector<char> inteira(static_cast<std::size_t>(n) + 1, '#');
    Exige(trv_avalia_mdfe(data, size, inteira.data(), inteira.size()) == n);
    Exige(inteira[static_cast<std::size_t>(n)] == '\0' && std::strlen(inteira.data()) == static_cast<std::size_t>(n));
    const std::string resposta(inteira.data());

    const std::size_t metade = static_cast<std::size_t>(n) / 2 + 1;
    std::vector<char> curta(metade + 1, '#');
    Exige(trv_avalia_mdfe(data, size, curta.data(), metade) == n);
    // As much as fits, less the bytes of a character that would be split.
    const std::size_t escrito = std::strlen(curta.data());
    Exige(escrito <= metade - 1 && escrito + 3 >= metade - 1 && curta[metade] == '#'
          && resposta.compare(0, escrito, curta.data()) == 0
          && (escrito == resposta.size() || (static_cast<unsigned char>(resposta[escrito]) & 0xC0u) != 0x80u));

    const nlohmann::json j = nlohmann::json::parse(resposta, nullptr, false);
    Exige(!j.is_discarded() && j.is_object() && j.value("versao_saida", 0) == 1 && j.contains("resultado"));

    const std::string arquivo = "x.xml";
    const TMdfeJulgado julgado = JulgaMdfe(reinterpret_cast<const char*>(data), size);
    std::string linha = JsonDoDocumento(&julgado.Leitura, julgado.Veredito, &arquivo);
    const std::string campo = "\"arquivo\":\"x.xml\",";
    const std::size_t onde = linha.find(campo);
    Exige(onde != std::string::npos);
    linha.erase(onde, campo.size());
    Exige(linha == resposta);
    return 0;
}
