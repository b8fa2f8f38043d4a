#pragma once
// The status pictures of the teacher's leave rows: the program's picture of that name, or a
// drawn badge in the status colour where it ships none.
#include <QPixmap>
#include <QString>

// "leavenote_icon" waiting, "pass" agreed, "nopass" refused; an empty name for another status.
QString leaveStatusIconName(int status);
QPixmap leaveStatusIcon(const QString& name, int side);
