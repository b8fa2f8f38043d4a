#pragma once
// Pictures by the names the screens use ("All_back_button"), from the program's resources.
#include <QPixmap>
#include <QString>

// The picture called name (":/images/<name>.png", then ":/<name>.png", with or without an
// "@2x" variant); a null pixmap when the program has none by that name.
QPixmap imageNamed(const QString& name);
