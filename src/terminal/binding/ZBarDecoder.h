#pragma once
// Reads the barcodes and QR codes in a picture with zbar. Interleaved 2 of 5 is off: terminal
// labels carry none, and it misreads parts of other codes as digits.
#include <QImage>
#include <QStringList>

class ZBarDecoder
{
public:
    ZBarDecoder();
    ~ZBarDecoder();
    ZBarDecoder(const ZBarDecoder&) = delete;
    ZBarDecoder& operator=(const ZBarDecoder&) = delete;

    // The texts of the symbols found, in zbar's order; empty when there are none.
    QStringList decode(const QImage& image);

private:
    void* m_scanner = nullptr;
};
