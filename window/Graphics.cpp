#include "window/Graphics.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

QColor ParaQColor(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {

quint32 U32(const uchar* p) { return p[0] | p[1] << 8 | p[2] << 16 | quint32(p[3]) << 24; }
quint16 U16(const uchar* p) { return quint16(p[0] | p[1] << 8); }

QImage DecodificaBmp(const QByteArray& dados)
{
    const auto* b = reinterpret_cast<const uchar*>(dados.constData());
    const qsizetype n = dados.size();
    if (n < 54 || b[0] != 'B' || b[1] != 'M')
        return {};
    const quint32 inicio = U32(b + 10), cabecalho = U32(b + 14);
    const qint32 w = qint32(U32(b + 18)), h = qint32(U32(b + 22));
    const int bits = U16(b + 28);
    const quint32 compressao = U32(b + 30);
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || compressao != 0 || U16(b + 26) != 1)
        return {};
    const qsizetype linha = (qsizetype(w) * bits + 31) / 32 * 4;
    if (qsizetype(inicio) + linha * h > n)
        return {};
    if (bits == 4) {
        const quint32 cores = U32(b + 46) ? U32(b + 46) : 16;
        const qsizetype paleta = 14 + qsizetype(cabecalho);
        if (cores != 16 || paleta + 4 * qsizetype(cores) > qsizetype(inicio))
            return {};
        QImage img(w, h, QImage::Format_Indexed8);
        QList<QRgb> tabela;
        for (quint32 i = 0; i < cores; ++i) {
            const uchar* c = b + paleta + 4 * i;
            tabela << qRgb(c[2], c[1], c[0]);
        }
        img.setColorTable(tabela);
        uchar* const pixels = img.bits();
        const qsizetype passo = img.bytesPerLine();
        for (int y = 0; y < h; ++y) {
            const uchar* __restrict origem = b + inicio + linha * (h - 1 - y);
            uchar* __restrict destino = pixels + passo * y;
            for (int i = 0; i < w / 2; ++i) {
                destino[2 * i] = origem[i] >> 4;
                destino[2 * i + 1] = origem[i] & 0x0F;
            }
            if (w % 2)
                destino[w - 1] = origem[w / 2] >> 4;
        }
        return img;
    }
    if (bits == 32 && cabecalho >= 108 && U32(b + 14 + 52) == 0xFF000000u) {
        QImage img(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            std::memcpy(img.scanLine(y), b + inicio + linha * (h - 1 - y), size_t(w) * 4);
        return img;
    }
    return {};
}

} // namespace

QImage LeBmp(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dados = f.readAll();
    const QImage img = DecodificaBmp(dados);
    return img.isNull() ? QImage::fromData(dados) : img;
}

void TPicture::Clear()
{
    Image = QImage();
    Mudou(QRect());
}

void TPicture::Assign(const TPicture& origem)
{
    Image = origem.Image;
    Mudou(QRect());
}

bool TPicture::LoadFromFile(const QString& caminho)
{
    Image = LeBmp(caminho);
    const bool ok = !Image.isNull();
    Mudou(QRect());
    return ok;
}

void TPicture::Mudou(const QRect& r) const
{
    if (OnChange)
        OnChange(r);
}

QImage& TCanvas::Alvo()
{
    QImage& img = Picture.Image;
    if (img.isNull()) {
        img = QImage(TamanhoSeVazia, QImage::Format_RGB32);
        img.fill(Qt::white);
    } else if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32) {
        // The first line drawn on an indexed picture widens it to 32 bits.
        img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    return img;
}

void TCanvas::LineTo(const TPonto& p)
{
    const QPoint de(Posicao.X, Posicao.Y), para(p.X, p.Y);
    {
        QPainter painter(&Alvo());
        painter.setPen(QPen(ParaQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Qt draws nothing for a line of no length; a dot the pen's width
        // shows the trip that starts and ends in one unit.
        if (de == para)
            painter.drawPoint(de);
        else
            painter.drawLine(de, para);
    }
    Posicao = p;
    const int margem = Pen.Width / 2 + 2;
    Picture.Mudou(QRect(de, para).normalized().adjusted(-margem, -margem, margem, margem));
}

TImage::TImage(QWidget* parent)
    : QWidget(parent), Canvas_(Picture_, QSize())
{
    setFocusPolicy(Qt::NoFocus);
    Picture_.OnChange = [this](const QRect& r) {
        if (r.isNull()) {
            if (AutoSize && !Picture_.Empty())
                resize(Picture_.Bitmap().size());
            update();
        } else {
            update(r);
        }
    };
}

void TImage::setPictureResource(const QString& caminho)
{
    Recurso = caminho;
    Picture_.LoadFromFile(caminho);
}

void TImage::paintEvent(QPaintEvent* e)
{
    if (Picture_.Empty())
        return;
    QPainter p(this);
    const QImage& img = Picture_.Bitmap();
    const QRect exposta = e->rect() & img.rect();
    if (img.format() != QImage::Format_Indexed8) {
        p.drawImage(exposta, img, exposta);
        return;
    }
    // Qt would widen the whole indexed picture to 32 bits on every paint,
    // on a pool of threads; a palette lookup over the exposed rows, a strip
    // at a time, is far cheaper and keeps the memory small.
    constexpr int kFaixa = 64;
    std::array<QRgb, 256> paleta;
    paleta.fill(0xFF000000u);
    const QList<QRgb> cores = img.colorTable();
    std::copy_n(cores.begin(), std::min<qsizetype>(cores.size(), 256), paleta.begin());
    QImage faixa(exposta.width(), std::min(kFaixa, exposta.height()), QImage::Format_RGB32);
    for (int y0 = exposta.top(); y0 <= exposta.bottom(); y0 += kFaixa) {
        const int linhas = std::min(kFaixa, exposta.bottom() + 1 - y0);
        for (int dy = 0; dy < linhas; ++dy) {
            const uchar* origem = img.constScanLine(y0 + dy) + exposta.left();
            auto* destino = reinterpret_cast<QRgb*>(faixa.scanLine(dy));
            for (int x = 0; x < exposta.width(); ++x)
                destino[x] = paleta[origem[x]];
        }
        p.drawImage(QPoint(exposta.left(), y0), faixa, QRect(0, 0, exposta.width(), linhas));
    }
}
