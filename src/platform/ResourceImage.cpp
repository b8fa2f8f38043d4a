#include "platform/ResourceImage.h"

#include <QFileInfo>
#include <QImageReader>

namespace ResourceImage
{

QImage image(const QString& path)
{
    QImageReader reader(path);
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty()) {
        reader.setFormat(suffix);
        reader.setAutoDetectImageFormat(false);
    }
    QImage result = reader.read();
    if (result.isNull() && !suffix.isEmpty()) {
        // A file whose suffix lies: let Qt look at its contents after all.
        QImageReader guessing(path);
        result = guessing.read();
    }
    return result;
}

QPixmap pixmap(const QString& path)
{
    return QPixmap::fromImage(image(path));
}

} // namespace ResourceImage
