/*
 * Turns the bytes of a BMP into a QImage. LeBmp reads the whole file and hands it to
 * DecodificaBmp, which checks the header against the size of the data before it touches a pixel.
 * Rows of 4 bits are then spread by Desempacota into an indexed image, and rows of 32 bits with
 * alpha are copied. Whatever the decoder declines comes back as a null image, and LeBmp then gives
 * the same bytes to Qt's own readers.
 */
#include "window/LeituraBmp.h"

#include <QFile>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr qsizetype kCabecalhoDoArquivo = 14;
constexpr qsizetype kMenorCabecalho = 40; // BITMAPINFOHEADER
constexpr qsizetype kCabecalhoComMascaras = 108; // BITMAPV4HEADER and later
constexpr qsizetype kPosicaoDaMascaraAlfa = kCabecalhoDoArquivo + 52;
constexpr int kMaiorLado = 4096;

quint32 U32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
quint16 U16(const uchar* p) { return quint16(p[0] | p[1] << 8); }

// Two pixels a byte, high nibble first, into a byte each. Start-up decodes
// the 193,600 bytes of the map: sixteen at a time where SSE2 is there (every
// x86-64), which saves over a million instructions; a byte at a time else.
void Desempacota(const uchar* origem, uchar* destino, std::size_t pares, bool sobraUm)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i nibble = _mm_set1_epi8(0x0F);
    for (; i + 16 <= pares; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origem + i));
        // The shift works on 16-bit lanes, so bits of one byte slide into its neighbour; the mask
        // drops them. Bytes 12 34 (hex) become 41 03 and then 01 03.
        const __m128i altos = _mm_and_si128(_mm_srli_epi16(x, 4), nibble);
        const __m128i baixos = _mm_and_si128(x, nibble);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + 2 * i), _mm_unpacklo_epi8(altos, baixos));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + 2 * i + 16), _mm_unpackhi_epi8(altos, baixos));
    }
#endif
    for (; i < pares; ++i) {
        destino[2 * i] = uchar(origem[i] >> 4);
        destino[2 * i + 1] = uchar(origem[i] & 0x0F);
    }
    // With an odd width the last pixel has a byte to itself, in the high nibble; the low one is
    // padding.
    if (sobraUm)
        destino[2 * pares] = uchar(origem[pares] >> 4);
}

} // namespace

QImage DecodificaBmp(const QByteArray& dados)
{
    const auto* b = reinterpret_cast<const uchar*>(dados.constData());
    const qsizetype n = dados.size();
    if (n < kCabecalhoDoArquivo + kMenorCabecalho || b[0] != 'B' || b[1] != 'M')
        return {};
    const qsizetype inicio = qsizetype(U32(b + 10));
    const qsizetype cabecalho = qsizetype(U32(b + 14));
    const qint32 w = qint32(U32(b + 18)), h = qint32(U32(b + 22));
    const int bits = U16(b + 28);
    const quint32 compressao = U32(b + 30);
    if (cabecalho < kMenorCabecalho || kCabecalhoDoArquivo + cabecalho > n || inicio < kCabecalhoDoArquivo + cabecalho)
        return {};
    // A negative height, which marks rows stored top-down, is refused here, so the copies below
    // can count on bottom-up rows.
    if (w <= 0 || h <= 0 || w > kMaiorLado || h > kMaiorLado || compressao != 0 || U16(b + 26) != 1)
        return {};
    if (bits != 4 && bits != 32)
        return {};
    // Rows are padded to a multiple of 4 bytes: 9 pixels of 4 bits are 36 bits, which take 8
    // bytes.
    const qsizetype linha = (qsizetype(w) * bits + 31) / 32 * 4;
    if (inicio > n || linha * h > n - inicio)
        return {};

    if (bits == 4) {
        // A count of zero stands for the full 16 colours. The table must end before the pixels
        // start, which also keeps its reads inside the data.
        const quint32 cores = U32(b + 46) ? U32(b + 46) : 16;
        const qsizetype paleta = kCabecalhoDoArquivo + cabecalho;
        if (cores != 16 || paleta + 4 * qsizetype(cores) > inicio)
            return {};
        QImage img(w, h, QImage::Format_Indexed8);
        QList<QRgb> tabela;
        for (quint32 i = 0; i < cores; ++i) {
            const uchar* c = b + paleta + 4 * qsizetype(i);
            // Palette entries are stored blue, green, red.
            tabela << qRgb(c[2], c[1], c[0]);
        }
        img.setColorTable(tabela);
        uchar* const pixels = img.bits();
        const qsizetype passo = img.bytesPerLine();
        const std::size_t pares = std::size_t(w) / 2;
        for (int y = 0; y < h; ++y)
            Desempacota(b + inicio + linha * (h - 1 - y), pixels + passo * y, pares, w % 2 != 0);
        return img;
    }
    // 32 bits: only with an alpha mask in the top byte.
    if (cabecalho < kCabecalhoComMascaras || U32(b + kPosicaoDaMascaraAlfa) != 0xFF000000u)
        return {};
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        std::memcpy(img.scanLine(y), b + inicio + linha * (h - 1 - y), size_t(w) * 4);
    return img;
}

QImage LeBmp(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dados = f.readAll();
    const QImage img = DecodificaBmp(dados);
    return img.isNull() ? QImage::fromData(dados) : img;
}
