#include "Graphics.h"

#include <QPaintEvent>
#include <QPainter>

QColor ParaQColor(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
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
    const bool ok = Image.load(caminho);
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
    // Only the exposed part: an indexed picture is converted as it is drawn.
    p.drawImage(e->rect(), img, e->rect());
}
