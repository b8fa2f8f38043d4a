/*
 * Wraps one zbar image scanner, created with the object and used again for each picture. decode
 * turns the picture into packed grey bytes, lends them to a zbar image, scans it and copies the
 * texts out before that image is destroyed.
 */
#include "terminal/binding/ZBarDecoder.h"

#include <zbar.h>

// In C++ the C interface sits in the namespace zbar.
using namespace zbar;

ZBarDecoder::ZBarDecoder()
{
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // The decoder's own choice of symbologies stands, less Interleaved 2 of 5.
    zbar_image_scanner_set_config(scanner, ZBAR_I25, ZBAR_CFG_ENABLE, 0);
    m_scanner = scanner;
}

ZBarDecoder::~ZBarDecoder()
{
    zbar_image_scanner_destroy(static_cast<zbar_image_scanner_t*>(m_scanner));
}

QStringList ZBarDecoder::decode(const QImage& image)
{
    if (image.isNull()) {
        return {};
    }
    // zbar reads 8-bit grey rows without padding.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width();
    const int h = grey.height();
    QByteArray pixels(qsizetype(w) * h, Qt::Uninitialized);
    // QImage aligns rows to 4 bytes, so they are copied one by one: a width of 5 takes 8 bytes
    // there and 5 here.
    for (int y = 0; y < h; ++y) {
        memcpy(pixels.data() + qsizetype(y) * w, grey.constScanLine(y), size_t(w));
    }
    zbar_image_t* zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, unsigned(w), unsigned(h));
    // The null cleanup handler leaves the bytes with pixels, which has to outlive zimage.
    zbar_image_set_data(zimage, pixels.constData(), size_t(pixels.size()), nullptr);
    QStringList texts;
    // Zero means no symbol and a negative result an error; both leave the list empty.
    if (zbar_scan_image(static_cast<zbar_image_scanner_t*>(m_scanner), zimage) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(zimage); symbol;
             symbol = zbar_symbol_next(symbol)) {
            texts.append(QString::fromUtf8(zbar_symbol_get_data(symbol),
                                           int(zbar_symbol_get_data_length(symbol))));
        }
    }
    zbar_image_destroy(zimage);
    return texts;
}
