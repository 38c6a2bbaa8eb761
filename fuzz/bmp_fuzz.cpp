// Any bytes as a BMP: the window's own reader must give a picture that its
// header describes, or none, without reading outside the bytes.

#include "window/LeituraBmp.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray dados = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage img = DecodificaBmp(dados);
    if (img.isNull())
        return 0;
    const bool tipoConhecido = img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_ARGB32;
    if (!tipoConhecido || img.width() > 4096 || img.height() > 4096)
        std::abort();
    // Every pixel was read from the bytes: at least half a byte each.
    if (qint64(img.width()) * img.height() / 2 > qint64(size))
        std::abort();
    return 0;
}
