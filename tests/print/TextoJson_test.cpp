// The answers' JSON strings are written by hand for speed; nlohmann-json,
// which reads them back everywhere else, is the judge: the same string read
// back, every byte of it.

#include "print/TextoJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <random>

namespace {

using TJson = nlohmann::ordered_json;

std::string ComoNlohmann(const std::string& s)
{
    return TJson(s).dump(-1, ' ', false, TJson::error_handler_t::replace);
}

std::string Nosso(const std::string& s)
{
    std::string saida;
    AcrescentaTextoJson(saida, s);
    return saida;
}

// What ours reads back as is what nlohmann's does.
std::string Lido(const std::string& json)
{
    return TJson::parse(json).get<std::string>();
}

TEST(TextoJson, IgualAoDoNlohmann)
{
    const std::string casos[] = {
        "", "RS", "São Paulo", "aspas \" e \\ barra", std::string("nulo\0meio", 9), "\b\f\n\r\t\x01\x1f\x7f",
        "\xc3", "\xc3(", "\xe0\x80\x80", "\xe0\xa0", "\xed\xa0\x80", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80",
        "\xf0\x9f\x98\x80 ok", "\xc0\xaf", "\xff\xfe", "a\x80" "b", "\xe2\x82", "\xe2\x82\xac", "\xf1\x80\x80",
    };
    for (const std::string& c : casos)
        EXPECT_EQ(Lido(Nosso(c)), Lido(ComoNlohmann(c))) << testing::PrintToString(c);
}

// Escaped where a terminal would act on them; nlohmann writes them raw.
TEST(TextoJson, ControlesC1EInvisiveisEscapados)
{
    EXPECT_EQ(Nosso("a\xc2\x9b" "b\xe2\x80\xae" "c\xe2\x80\x8b\xef\xbb\xbf\xc2\xa0"),
              "\"a\\u009bb\\u202ec\\u200b\\ufeff\xc2\xa0\"");
}

TEST(TextoJson, BytesAoAcasoIguaisAoDoNlohmann)
{
    std::mt19937 gerador(20261215);
    // Bytes drawn mostly from the edges of the UTF-8 ranges.
    const unsigned char bordas[] = {0x00, 0x1f, 0x22, 0x5c, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf,
                                    0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xe1, 0xec, 0xed, 0xee, 0xef, 0xf0, 0xf1,
                                    0xf3, 0xf4, 0xf5, 0xff};
    for (int n = 0; n < 20000; ++n) {
        std::string s(gerador() % 9, '\0');
        for (char& c : s)
            c = static_cast<char>(bordas[gerador() % sizeof bordas]);
        ASSERT_EQ(Lido(Nosso(s)), Lido(ComoNlohmann(s))) << testing::PrintToString(s);
    }
}

} // namespace
