#pragma once
// The text labels of the message cells: named (tests find them by name), in a pixel size and
// a text colour of their own.
#include <QColor>

class QLabel;
class QWidget;

class CellLabel
{
public:
    CellLabel() = delete;

    static QLabel* make(QWidget* parent, const char* name, int pixelSize, const QColor& color);
};
