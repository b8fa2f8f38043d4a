#pragma once
// The plain-text label of the growth screens: texts from the service are never markup.
#include <QColor>
#include <QLabel>

// Label may be a QLabel subclass (one that elides, for example).
template <typename Label = QLabel>
inline Label* growthLabel(QWidget* parent, const QString& objectName, const QString& text,
                          int pixelSize, const QColor& colour,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new Label(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}
