/*
 * Puts the first installed family from a fixed list in front of the application font's own
 * families, and leaves the font alone if none is installed.
 */
#include "platform/AppFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

QString AppFont::preferChineseFamily()
{
    // Sans-serif families that cover simplified Chinese, in the order of preference of the
    // common Linux distributions.
    static const char* const kFamilies[] = {
        "Noto Sans CJK SC",    "Source Han Sans SC", "Source Han Sans CN",
        "WenQuanYi Micro Hei", "WenQuanYi Zen Hei",  "Droid Sans Fallback",
    };
    QFont font = QApplication::font();
    for (const char* name : kFamilies) {
        const QString family = QString::fromLatin1(name);
        if (QFontDatabase::hasFamily(family)) {
            QStringList families{family};
            // The previous families follow as fallbacks. If the font lists none, its single family
            // name is used, so the old default is kept either way.
            families.append(font.families().isEmpty() ? QStringList{font.family()}
                                                      : font.families());
            font.setFamilies(families);
            QApplication::setFont(font);
            return family;
        }
    }
    return font.family();
}
