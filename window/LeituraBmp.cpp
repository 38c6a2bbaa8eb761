#include "window/LeituraBmp.h"

#include <QFile>

#include <cstring>

namespace {

constexpr qsizetype kCabecalhoDoArquivo = 14;
constexpr qsizetype kMenorCabecalho = 40; // BITMAPINFOHEADER
constexpr qsizetype kCabecalhoComMascaras = 108; // BITMAPV4HEADER and later
constexpr qsizetype kPosicaoDaMascaraAlfa = kCabecalhoDoArquivo + 52;
constexpr int kMaiorLado = 4096;

quint32 U32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
quint16 U16(const uchar* p) { return quint16(p[0] | p[1] << 8); }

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
    if (w <= 0 || h <= 0 || w > kMaiorLado || h > kMaiorLado || compressao != 0 || U16(b + 26) != 1)
        return {};
    if (bits != 4 && bits != 32)
        return {};
    const qsizetype linha = (qsizetype(w) * bits + 31) / 32 * 4;
    if (inicio > n || linha * h > n - inicio)
        return {};

    if (bits == 4) {
        const quint32 cores = U32(b + 46) ? U32(b + 46) : 16;
        const qsizetype paleta = kCabecalhoDoArquivo + cabecalho;
        if (cores != 16 || paleta + 4 * qsizetype(cores) > inicio)
            return {};
        QImage img(w, h, QImage::Format_Indexed8);
        QList<QRgb> tabela;
        for (quint32 i = 0; i < cores; ++i) {
            const uchar* c = b + paleta + 4 * qsizetype(i);
            tabela << qRgb(c[2], c[1], c[0]);
        }
        img.setColorTable(tabela);
        uchar* const pixels = img.bits();
        const qsizetype passo = img.bytesPerLine();
        for (int y = 0; y < h; ++y) {
            const uchar* __restrict origem = b + inicio + linha * (h - 1 - y);
            uchar* __restrict destino = pixels + passo * y;
            for (int i = 0; i < w / 2; ++i) {
                destino[2 * i] = uchar(origem[i] >> 4);
                destino[2 * i + 1] = uchar(origem[i] & 0x0F);
            }
            if (w % 2)
                destino[w - 1] = uchar(origem[w / 2] >> 4);
        }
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
