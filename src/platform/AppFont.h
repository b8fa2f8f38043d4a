#pragma once
// The program's text is mostly Chinese. With a Latin-only default family every distinct font
// (size, weight) first fails on the Chinese characters and then asks fontconfig for a fallback,
// which is most of the cost of building the first screen. Making a family that covers Chinese
// the first choice of the application font avoids the fallback search; the platform's own
// family stays second, for anything the first lacks.
#include <QString>

class AppFont
{
public:
    // Call once, after the application object exists and before any widget is made. Keeps the
    // default font when no known Chinese family is installed. Returns the family now first.
    static QString preferChineseFamily();
};
