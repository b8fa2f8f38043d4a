#pragma once
// The pictures of the login and account screens by the names the screens use; the
// program's own picture when it has one, else a simple drawing of ours.
#include <QPixmap>
#include <QString>

QPixmap loginImage(const QString& name);
