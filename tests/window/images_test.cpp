// Checks the committed pictures themselves: their file format, and that the
// map's outlines close each unit off from the sea and from its neighbours.

#include "catalog/uUFClass.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <queue>
#include <set>
#include <string>
#include <vector>

namespace {

// IMAGES_DIR has to be defined by the build as a string holding the directory of the pictures. The
// "/" is added where the paths are built.
const std::string kDir = IMAGES_DIR;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector and no
// error here, so the tests check the size before indexing, and the reads through at() throw
// instead of passing unnoticed.
std::vector<std::uint8_t> Le(const std::string& nome)
{
    std::ifstream f(kDir + "/" + nome, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// BMP fields are little-endian: bytes 76 00 00 00 (hex) read as 118. The last byte is widened to
// unsigned before its shift, because a value such as 0xFF moved up 24 bits does not fit in a
// signed int. A read past the end throws from at().
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t i)
{
    return b.at(i) | b.at(i + 1) << 8 | b.at(i + 2) << 16 | std::uint32_t(b.at(i + 3)) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t i) { return b.at(i) | b.at(i + 1) << 8; }

// kLinha is the length of a stored row in bytes: 640 pixels at two per byte make 320, already a
// multiple of four, so the rows carry no padding.
constexpr int kW = 640, kH = 605, kLinha = 320;

// Palette indices of the map, top row first.
class Mapa {
public:
    Mapa() : bytes(Le("mapa.bmp")) {}
    // The caller keeps x within 0 to kW - 1 and y within 0 to kH - 1. Only the final byte offset
    // is checked, by at().
    int Indice(int x, int y) const
    {
        // The field at offset 10 says where the pixels begin, and the bottom row is stored first,
        // so y is turned over. For x = 5, y = 604 the row term is 0 and the byte is 118 + 0 + 2 =
        // 120.
        const std::uint8_t b = bytes.at(U32(bytes, 10) + std::size_t(kH - 1 - y) * kLinha + x / 2);
        // The left pixel of each pair sits in the high four bits: x = 4 takes the high half of its
        // byte and x = 5 the low half.
        return x % 2 == 0 ? b >> 4 : b & 0x0F;
    }
    // Index 15 means white only while the palette keeps its order, which
    // PaletaPadraoDe16CoresNaOrdem checks.
    bool Branco(int x, int y) const { return Indice(x, y) == 15; }

    struct Regiao {
        // The box starts inside out, so the first pixel sets all four sides. Both corners are
        // inclusive afterwards.
        int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
        std::size_t pixels = 0;
        // Kept besides the box because a box can cover a neighbour's label without the region
        // doing so; the test for shared regions needs exact membership.
        std::set<std::pair<int, int>> pontos;
        bool TocaABorda() const { return x0 == 0 || y0 == 0 || x1 == kW - 1 || y1 == kH - 1; }
    };

    // 4-connected fill through white pixels only.
    Regiao Preenche(int x, int y) const
    {
        Regiao r;
        std::vector<bool> visto(kW * kH);
        std::queue<std::pair<int, int>> fila;
        fila.emplace(x, y);
        // Pixels are marked when queued, not when taken out, so none is queued twice and the pixel
        // count stays exact. The start pixel enters without a colour test, so callers should pass
        // a white one.
        visto[y * kW + x] = true;
        while (!fila.empty()) {
            const auto [px, py] = fila.front();
            fila.pop();
            r.x0 = std::min(r.x0, px), r.x1 = std::max(r.x1, px);
            r.y0 = std::min(r.y0, py), r.y1 = std::max(r.y1, py);
            ++r.pixels;
            r.pontos.emplace(px, py);
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = px + dx, ny = py + dy;
                // The bounds come first because the two tests after them index with nx and ny.
                // Steps go sideways and up or down only, so an outline whose pixels touch just at
                // their corners still holds the fill.
                if (nx < 0 || ny < 0 || nx >= kW || ny >= kH || visto[ny * kW + nx] || !Branco(nx, ny))
                    continue;
                visto[ny * kW + nx] = true;
                fila.emplace(nx, ny);
            }
        }
        return r;
    }

    std::vector<std::uint8_t> bytes;
};

TEST(Mapa, CabecalhoDeBmp4BitsSemCompressao)
{
    const auto b = Le("mapa.bmp");
    // Stops here on a missing or short file, before b[0] and b[1] are read without a bounds check.
    ASSERT_GT(b.size(), 118u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 14), 40u);                       // BITMAPINFOHEADER
    EXPECT_EQ(static_cast<std::int32_t>(U32(b, 18)), kW);
    EXPECT_EQ(static_cast<std::int32_t>(U32(b, 22)), kH); // positive: bottom row first
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 4);
    EXPECT_EQ(U32(b, 30), 0u);                        // BI_RGB
    EXPECT_EQ(U32(b, 10), 14u + 40u + 64u);
    // The offset is 118 and the rows take 320 * 605 = 193600 bytes, so the file must have exactly
    // 193718, with nothing after the pixels.
    EXPECT_EQ(b.size(), U32(b, 10) + std::size_t(kLinha) * kH);
}

TEST(Mapa, PaletaPadraoDe16CoresNaOrdem)
{
    const auto b = Le("mapa.bmp");
    const std::array<std::array<int, 3>, 16> esperada = {{
        {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0},
        {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    }};
    for (int i = 0; i < 16; ++i) {
        // The palette follows the two headers, 14 + 40 bytes, at four bytes an entry: entry 9
        // starts at 54 + 36 = 90. The stored order is the reverse of the expected triples, hence p
        // + 2 first.
        const std::size_t p = 54 + 4 * i; // blue, green, red, reserved
        EXPECT_EQ((std::array<int, 3>{b.at(p + 2), b.at(p + 1), b.at(p)}), esperada[i]) << "entry " << i;
    }
}

TEST(Mapa, SoBrancoPretoCinzaEPrata)
{
    const Mapa m;
    std::set<int> usados;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            usados.insert(m.Indice(x, y));
    // Equality works both ways: an unexpected colour fails, and so does one of these four going
    // unused.
    EXPECT_EQ(usados, (std::set<int>{0, 7, 8, 15}));
}

TEST(Mapa, DesenhoOcupaAFigura)
{
    const Mapa m;
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (m.Indice(x, y) == 0)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // Without a black pixel the box keeps its inside-out start, x0 = 640 and x1 = -1, and these
    // checks fail.
    EXPECT_NEAR(x0, 4, 3);
    EXPECT_NEAR(x1, 606, 3);
    EXPECT_NEAR(y0, 3, 3);
    EXPECT_NEAR(y1, 598, 3);
}

// Units whose label lies wholly inside them; the others stand on a border or
// a coast by design.
const std::set<std::string> kForaDoInterior = {"PB", "PE", "AL", "SE", "ES", "RJ", "DF"};

// Searches squares of growing radius, up to 3, around the middle of the label. A label at (100,
// 200) starts from (111, 208). If no white pixel is found the middle itself comes back, so the
// caller has to test its colour.
std::pair<int, int> DentroDoRotulo(const Mapa& m, const TUF& uf)
{
    // The middle of a two-letter label; the nearest white pixel to it.
    const int cx = uf.Coordenada.X + 11, cy = uf.Coordenada.Y + 8;
    for (int r = 0; r <= 3; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (m.Branco(cx + dx, cy + dy))
                    return {cx + dx, cy + dy};
    return {cx, cy};
}

TEST(Mapa, CadaUnidadeInternaEhUmaRegiaoFechada)
{
    const Mapa m;
    std::vector<std::pair<std::string, Mapa::Regiao>> regioes;
    for (const char* sigla : SiglasDoCatalogo()) {
        if (kForaDoInterior.count(sigla))
            continue;
        const TUF uf(sigla);
        const auto [x, y] = DentroDoRotulo(m, uf);
        // A fill started on a line or a letter would describe no unit, so the test stops before
        // making one.
        ASSERT_TRUE(m.Branco(x, y)) << sigla;
        regioes.emplace_back(sigla, m.Preenche(x, y));
        const Mapa::Regiao& r = regioes.back().second;
        EXPECT_FALSE(r.TocaABorda()) << sigla << " leaks into the sea";
        // A fill caught in a small white pocket would also be closed; the minimum area rejects it.
        EXPECT_GT(r.pixels, 300u) << sigla;
    }
    // No two labels fall in the same region: no border between them is open.
    for (std::size_t i = 0; i < regioes.size(); ++i)
        for (std::size_t j = i + 1; j < regioes.size(); ++j) {
            const TUF outra(regioes[j].first);
            // Looking one way is enough: if the later unit's point lies in the earlier region,
            // both fills cover the same pixels.
            EXPECT_FALSE(regioes[i].second.pontos.count(DentroDoRotulo(m, outra)))
                << regioes[i].first << " and " << regioes[j].first << " share a region";
        }
}

TEST(Mapa, DistritoFederalEhUmRetanguloFechadoNoLugar)
{
    const Mapa m;
    // Starts inside the rectangle. A gap in the outline would let the fill run past the limits
    // below, while the minimum spans, 13 columns by 7 rows, reject one that is too small.
    const Mapa::Regiao r = m.Preenche(400, 323);
    EXPECT_GE(r.x0, 391);
    EXPECT_LE(r.x1, 409);
    EXPECT_GE(r.y0, 318);
    EXPECT_LE(r.y1, 329);
    EXPECT_GE(r.x1 - r.x0, 12);
    EXPECT_GE(r.y1 - r.y0, 6);
    // DF borders Goiás alone: no other line touches its outline (about two
    // pixels thick), so the two frames just outside it hold no black pixel.
    for (int d : {3, 4}) {
        // The fill ends at the inner side of the outline, so offsets 1 and 2 fall on the line
        // itself and 3 is the first clear of it.
        const int x0 = r.x0 - d, x1 = r.x1 + d, y0 = r.y0 - d, y1 = r.y1 + d;
        for (int x = x0; x <= x1; ++x)
            for (int y : {y0, y1})
                EXPECT_NE(m.Indice(x, y), 0) << x << "," << y;
        for (int y = y0; y <= y1; ++y)
            for (int x : {x0, x1})
                EXPECT_NE(m.Indice(x, y), 0) << x << "," << y;
    }
}

TEST(Mapa, QtLeOMapaSemMudancas)
{
    const QImage img(QString::fromStdString(kDir + "/mapa.bmp"));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(kW, kH));
    // QImage has no format of four bits a pixel, so the picture arrives with one index per byte
    // and its palette kept.
    EXPECT_EQ(img.format(), QImage::Format_Indexed8);
    EXPECT_EQ(img.colorCount(), 16);
}

class Glifo : public testing::TestWithParam<const char*> {};

TEST_P(Glifo, Bmp32BitsComAlfaQueOQtLe)
{
    const auto b = Le(GetParam());
    // 138 is the 14-byte file header plus the 124-byte information header; the fields read below
    // lie within it.
    ASSERT_GT(b.size(), 138u);
    EXPECT_EQ(U32(b, 14), 124u); // BITMAPV5HEADER
    EXPECT_EQ(U32(b, 18), 16u);
    EXPECT_EQ(U32(b, 22), 16u);
    EXPECT_EQ(U16(b, 28), 32);
    EXPECT_EQ(U32(b, 30), 0u); // BI_RGB
    EXPECT_EQ(U32(b, 14 + 52), 0xFF000000u); // alpha mask
    EXPECT_EQ(b.size(), 14u + 124u + 16u * 16u * 4u);

    const QImage img(QString::fromStdString(kDir + "/" + GetParam()));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(16, 16));
    EXPECT_TRUE(img.hasAlphaChannel());
    // Transparent corners show that the alpha bytes are honoured: a reader that ignored them would
    // give opaque corners.
    for (const QPoint canto : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
        EXPECT_EQ(qAlpha(img.pixel(canto)), 0) << canto.x() << "," << canto.y();
    int opacos = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            opacos += qAlpha(img.pixel(x, y)) == 255;
    EXPECT_GT(opacos, 20) << "the glyph is drawn";
}

INSTANTIATE_TEST_SUITE_P(Botoes, Glifo,
                         testing::Values("setacima.bmp", "setabaixo.bmp", "validar.bmp", "limpar.bmp"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the extension is cut: "validar.bmp" becomes "validar".
                             return std::string(i.param).substr(0, std::string(i.param).find('.'));
                         });

TEST(Glifo, SetasApontamParaLadosOpostos)
{
    const QImage cima(QString::fromStdString(kDir + "/setacima.bmp"));
    const QImage baixo(QString::fromStdString(kDir + "/setabaixo.bmp"));
    // Turning the up arrow over vertically must give the down arrow exactly. Both go to one format
    // first, so that the comparison is about pixels and not about how each was loaded.
    EXPECT_EQ(cima.convertToFormat(QImage::Format_ARGB32).mirrored(false, true),
              baixo.convertToFormat(QImage::Format_ARGB32));
    // The head, wider than the shaft, sits at the top of the up arrow.
    auto largura = [&](int y) {
        int n = 0;
        for (int x = 0; x < 16; ++x)
            n += qAlpha(cima.pixel(x, y)) > 128;
        return n;
    };
    EXPECT_GT(largura(5), largura(11));
}

} // namespace
