#pragma once
// The row icons and button backgrounds of the settings and account screens, by the names the
// screens use: the program's own resource when it carries one, else a small picture drawn here.
#include <QPixmap>
#include <QString>

class SettingsImages
{
public:
    SettingsImages() = delete;

    // The icon called name at size x size; unknown names give a grey disc.
    static QPixmap icon(const QString& name, int size);
    // A wide rounded button background ("loginput", "header").
    static QPixmap buttonBackground(const QString& name, const QSize& size);
};
