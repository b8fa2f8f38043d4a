#pragma once
// The row pictures of the Me tab, by the names the screen uses: the program's own resource
// when it carries one, else a small icon drawn here (a glyph on a coloured disc).
#include <QPixmap>
#include <QString>

class MeImages
{
public:
    MeImages() = delete;

    static QPixmap imageNamed(const QString& name, int size);
};
