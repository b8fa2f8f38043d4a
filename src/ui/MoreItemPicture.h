#pragma once
// The "more" picture of a list screen's right bar button: the named picture when the program
// ships one, else three white dots drawn here.
#include <QPixmap>

class MoreItemPicture
{
public:
    static QPixmap pixmap();
};
