#pragma once
// The check-box and radio pictures of the choosers: the program's own picture when it ships
// one under the name, else a drawn box (ticked or empty) so the state still reads.
#include <QPixmap>
#include <QString>

class CheckPicture
{
public:
    CheckPicture() = delete;

    // "checkbox-on" / "checkbox-off", "on" / "out", "radio-on" / "radio-off" and the like.
    static QPixmap named(const QString& name, bool on, int side = 18);
};
