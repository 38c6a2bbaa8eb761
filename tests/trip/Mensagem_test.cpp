#include "trip/Mensagem.h"

#include <gtest/gtest.h>

namespace {

TEST(ParaExibir, ControlesEscapadosUtf8MantidoCorteComReticencias)
{
    EXPECT_EQ(ParaExibir("São Paulo"), "São Paulo");
    EXPECT_EQ(ParaExibir("a\tb\r\n\x7f"), "a\\tb\\r\\n\\x7f");
    EXPECT_EQ(ParaExibir("\xc2\x9b" "31m"), "\\xc2\\x9b31m"); // C1 control sequence introducer
    EXPECT_EQ(ParaExibir("a\xff" "b\xe3\x81"), "a\\xffb\\xe3\\x81");
    EXPECT_EQ(ParaExibir("\xed\xa0\x80"), "\\xed\\xa0\\x80"); // a surrogate is not UTF-8
    EXPECT_EQ(ParaExibir("ééé", 2), "éé…");
    EXPECT_EQ(ParaExibir("éé", 2), "éé");
    EXPECT_TRUE(EhUtf8Valido("Março"));
    EXPECT_FALSE(EhUtf8Valido("Mar\xe7o"));
    EXPECT_FALSE(EhUtf8Valido("\xc0\xaf")); // overlong
}

TEST(Mensagem, TextoDoArquivoCitadoExatoNumaSeguroNaOutra)
{
    TMensagem m("modal inválido: ");
    m.Citando("1\n\x1b[31m");
    m += ".";
    EXPECT_EQ(m.Exata, "modal inválido: \"1\n\x1b[31m\".");
    EXPECT_EQ(m.Exibida(), "modal inválido: \"1\\n\\x1b[31m\".");
}

} // namespace
