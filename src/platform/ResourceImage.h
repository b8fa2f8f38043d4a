#pragma once
// Reads one of the program's own pictures. The format comes from the file's suffix and is not
// guessed from the contents: guessing makes Qt load every image plugin it has (and the SVG
// module with them) on the first picture, a cost the start of the program should not pay.
#include <QImage>
#include <QPixmap>
#include <QString>

namespace ResourceImage
{
QImage image(const QString& path);
QPixmap pixmap(const QString& path);
} // namespace ResourceImage
