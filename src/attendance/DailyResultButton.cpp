#include "attendance/DailyResultButton.h"

#include "ui/Theme.h"

#include <QPixmap>

DailyResultButton::DailyResultButton(QWidget* parent) : Button(parent)
{
    QPixmap strip(8, 7);
    strip.fill(Theme::kBrand);
    setImage(strip, ControlState::Selected);
    setTitleColor(Theme::kTextSecondary);
    setTitleColor(Theme::kBrand, ControlState::Selected);
    setFixedHeight(50);
}

QRect DailyResultButton::imageRectForContentRect(const QRect& contentRect) const
{
    Q_UNUSED(contentRect)
    return {0, 43, width(), 7};
}

QRect DailyResultButton::titleRectForContentRect(const QRect& contentRect) const
{
    return {contentRect.x(), contentRect.y(), contentRect.width(), 43};
}
