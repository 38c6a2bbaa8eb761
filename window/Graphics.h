#pragma once

// Pictures, a canvas that draws on them, and the image control that shows
// one. A picture stays in the compact form it was loaded in (the map is a
// 16-colour bitmap) until something is drawn on it.

#include "catalog/uUFClass.h"
#include "window/LeituraBmp.h"

#include <QImage>
#include <QWidget>

#include <functional>

// Colours as numbers whose lowest byte is red, then green, then blue.
using TColor = quint32;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlack = 0x000000;

QColor ParaQColor(TColor c);
TColor ParaTColor(const QColor& c);


class TPicture {
public:
    // Drops the image: the picture is empty.
    void Clear();
    // Gives this picture an image of its own with the source's content.
    // Qt shares the pixels until one side is drawn on, so this is cheap.
    void Assign(const TPicture& origem);
    bool LoadFromFile(const QString& caminho);

    bool Empty() const { return Image.isNull(); }
    const QImage& Bitmap() const { return Image; }

    std::function<void(const QRect&)> OnChange; // the rectangle that changed

private:
    friend class TCanvas;
    QImage Image;
    void Mudou(const QRect& r) const;
};

struct TPen {
    int Width = 1;
    TColor Color = clBlack;
};

// Draws on a picture in its pixels: solid lines with round ends, plain copy.
// An empty picture takes no drawing: the window always restores the map
// before it draws.
class TCanvas {
public:
    explicit TCanvas(TPicture& picture) : Picture(picture) {}

    TPen Pen;
    void MoveTo(const TPonto& p) { Posicao = p; }
    void LineTo(const TPonto& p);

private:
    QImage* Alvo();
    TPicture& Picture;
    TPonto Posicao;
};

// Shows its picture unscaled at its top-left corner; repaints by itself when
// the picture changes. With AutoSize on it takes the picture's size.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString PictureResource READ PictureResource WRITE setPictureResource)

public:
    explicit TImage(QWidget* parent = nullptr);

    TPicture& Picture() { return Picture_; }
    const TPicture& Picture() const { return Picture_; }
    // Draws on the current picture.
    TCanvas& Canvas() { return Canvas_; }

    QString PictureResource() const { return Recurso; }
    void setPictureResource(const QString& caminho);

    bool AutoSize = true;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TPicture Picture_;
    TCanvas Canvas_;
    QString Recurso;
};
