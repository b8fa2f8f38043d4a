/*
 * Builds a QLabel owned by the given parent, setting its text colour through the palette and its
 * font size in pixels.
 */
#include "ui/CellLabel.h"

#include <QLabel>

QLabel* CellLabel::make(QWidget* parent, const char* name, int pixelSize, const QColor& color)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}
