#pragma once
// The pictures the UI kit ships (no-data, placeholder, check marks, send failure); the
// resources of a static library must be registered before first use.
void initUiPictures();

#include <QColor>
#include <QPixmap>
#include <QString>

// The named picture, or where the program ships none, a drawn rounded plate of the given size
// and colour, so that a button still reads as a button.
QPixmap namedOrDrawnPlate(const QString& name, const QSize& size, const QColor& colour);
