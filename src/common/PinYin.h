#pragma once
// Latin letters for Chinese names (to sort and search them) and the service's "T" time texts
// turned into the forms screens show.
#include <QString>

// Mandarin to Latin letters without tone marks or blanks: 张三 -> zhangsan.
QString pinYin(const QString& text);
// text itself when it has no "T"; else its first 19 characters with every "T" a blank.
QString translateTStrToTimeString(const QString& text);
// The first 10 characters of text.
QString translateTStrToTimeString2(const QString& text);
// translateTStrToTimeString, then the first 16 characters.
QString translateTStrToNormalTimeString(const QString& text);
