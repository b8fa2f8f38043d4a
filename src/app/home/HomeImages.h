#pragma once
// The pictures of the home screen and the school-family grids, by the names the screens use:
// the program's own resource when it carries one, else a tile drawn here (an icon on a
// coloured disc with a caption under it).
#include <QPixmap>
#include <QString>

class HomeImages
{
public:
    HomeImages() = delete;

    // The picture called name at the given size; unknown names give a plain grey tile.
    static QPixmap imageNamed(const QString& name, const QSize& size);
    // The round default avatar "ParentMain_Me_defaulthead".
    static QPixmap defaultHead(int diameter);
};
