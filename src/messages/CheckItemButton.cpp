/*
 * Gives the button its white look and tick picture, and lays out picture and title itself: both
 * rect overrides follow isSelected, so ticking moves the title too.
 */
#include "messages/CheckItemButton.h"

#include "ui/CheckPicture.h"

#include <QFont>

CheckItemButton::CheckItemButton(QWidget* parent) : Button(parent)
{
    setBackgroundImage(QPixmap());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Button, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setImage(CheckPicture::named(QStringLiteral("GrowthProcess_checkbox-on"), true, 14),
             ControlState::Selected);
    setTitleColor(QColor(86, 86, 86));
    setTitleColor(QColor(47, 186, 204), ControlState::Selected);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
}

QRect CheckItemButton::imageRectForContentRect(const QRect& contentRect) const
{
    if (!isSelected()) {
        return {};
    }
    const int side = 14;
    return {contentRect.x() + 4, contentRect.center().y() - side / 2, side, side};
}

QRect CheckItemButton::titleRectForContentRect(const QRect& contentRect) const
{
    // Centred by the free space on both sides, so a long name is not cut on one side only.
    const int text = fontMetrics().horizontalAdvance(currentTitle());
    // The 20 px cover the 4 px inset, the 14 px box and a 2 px gap. In a 100 px wide content rect
    // at x 0, a 40 px title starts at 40 when ticked and at 30 otherwise.
    const QRect area = isSelected() ? contentRect.adjusted(20, 0, 0, 0) : contentRect;
    const int x = area.x() + qMax(0, (area.width() - text) / 2);
    return {x, area.y(), qMin(text, area.width()), area.height()};
}
