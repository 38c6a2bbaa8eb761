#pragma once

// Reads the two kinds of BMP the window carries (16 colours with a palette,
// and 32 bits with alpha) without going through Qt's image plugins, which
// cost more at start-up than the decoding itself. The 16-colour picture
// stays indexed: one byte a pixel. Needs Qt Gui only.

#include <QByteArray>
#include <QImage>
#include <QString>

// A null image for anything else, or for bytes that do not hold what their
// header says; never reads outside `dados`.
QImage DecodificaBmp(const QByteArray& dados);

// Our decoding when it applies, Qt's otherwise; null when unreadable.
QImage LeBmp(const QString& caminho);
