/*
 * Turns a leave status into a picture name, and a picture name into a pixmap for a row. The two
 * steps meet only through the name, so the drawn fallback has to work the status back out of it
 * before it can pick a colour and a sign.
 */
#include "attendance/leave/LeaveStatusIcon.h"

#include "attendance/leave/LeaveNoteText.h"
#include "platform/ImageNamed.h"

#include <QPainter>

QString leaveStatusIconName(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("leavenote_icon");
    case 1:
        return QStringLiteral("pass");
    case 2:
        return QStringLiteral("nopass");
    default:
        return {};
    }
}

QPixmap leaveStatusIcon(const QString& name, int side)
{
    const QPixmap named = imageNamed(name);
    if (!named.isNull()) {
        // The side is a bound, not an exact size: a 40 by 20 picture asked for at 20 comes back 20
        // by 10.
        return named.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Every other name, the empty one included, counts as 0 and gets the waiting badge.
    const int status = name == QLatin1String("pass") ? 1 : name == QLatin1String("nopass") ? 2 : 0;
    QPixmap badge(side, side);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(LeaveNoteText::statusColor(status));
    painter.drawEllipse(badge.rect().adjusted(1, 1, -1, -1));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(side / 2);
    painter.setFont(font);
    const QString glyph = status == 0   ? QStringLiteral("假")
                          : status == 1 ? QStringLiteral("✓")
                                        : QStringLiteral("✕");
    painter.drawText(badge.rect(), Qt::AlignCenter, glyph);
    return badge;
}
