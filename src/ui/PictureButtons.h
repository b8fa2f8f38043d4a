#pragma once
// Buttons made from a normal and a selected picture.
#include <QPixmap>

class Button;
class QWidget;

class PictureButtons
{
public:
    static Button* buttonWithNormalImage(const QPixmap& normal, const QPixmap& selected,
                                         QWidget* parent = nullptr);
    // The tag (property "tag") is set first.
    static Button* buttonWithNormalImage(const QPixmap& normal, const QPixmap& selected, int tag,
                                         QWidget* parent = nullptr);
};
