/*
 * Tries resource paths in a fixed order and loads the first that exists.
 */
#include "platform/ImageNamed.h"

#include <QFile>

QPixmap imageNamed(const QString& name)
{
    if (name.isEmpty()) {
        return {};
    }
    // The @2x file wins over the plain one; the last pattern serves names that bring their own
    // extension.
    static const char* const patterns[] = {":/images/%1@2x.png", ":/images/%1.png", ":/%1@2x.png",
                                           ":/%1.png",           ":/images/%1.jpg", ":/images/%1"};
    for (const char* pattern : patterns) {
        const QString path = QString::fromLatin1(pattern).arg(name);
        if (!QFile::exists(path)) {
            continue;
        }
        QPixmap pixmap(path);
        // A 40 pixel wide @2x picture thus lays out 20 wide.
        if (path.contains(QLatin1String("@2x"))) {
            pixmap.setDevicePixelRatio(2.0);
        }
        return pixmap;
    }
    return {};
}
