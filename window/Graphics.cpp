#include "window/Graphics.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

QColor ParaQColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor ParaTColor(const QColor& c)
{
    return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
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

QImage* TCanvas::Alvo()
{
    QImage& img = Picture.Image;
    if (img.isNull())
        return nullptr;
    if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32) {
        // The first line drawn on an indexed picture widens it to 32 bits.
        img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    return &img;
}

void TCanvas::LineTo(const TPonto& p)
{
    const QPoint de(Posicao.X, Posicao.Y), para(p.X, p.Y);
    Posicao = p;
    QImage* alvo = Alvo();
    if (!alvo)
        return;
    {
        QPainter painter(alvo);
        painter.setPen(QPen(ParaQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Qt draws nothing for a line of no length; a dot the pen's width
        // shows the trip that starts and ends in one unit.
        if (de == para)
            painter.drawPoint(de);
        else
            painter.drawLine(de, para);
    }
    const int margem = Pen.Width / 2 + 2;
    Picture.Mudou(QRect(de, para).normalized().adjusted(-margem, -margem, margem, margem));
}

TImage::TImage(QWidget* parent)
    : QWidget(parent), Canvas_(Picture_)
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
