#include "location/fence/FenceEditCell.h"

#include "platform/Button.h"
#include "ui/CellLabel.h"
#include "ui/Theme.h"

#include <QLabel>

FenceEditCell::FenceEditCell(const QString& reuseIdentifier) : FenceCellBase(reuseIdentifier)
{
    m_addressLabel =
        CellLabel::make(front(), "addressLabel", Theme::kFontTitle, Theme::kTextPrimary);
    m_geographicLabel =
        CellLabel::make(front(), "geographicLabel", Theme::kFontDetail, Theme::kTextSecondary);
    m_scopeLabel =
        CellLabel::make(front(), "scopeLabel", Theme::kFontDetail, Theme::kTextSecondary);
}

void FenceEditCell::fill(const FenceModel& model)
{
    m_addressLabel->setText(model.name);
    m_geographicLabel->setText(QStringLiteral("经纬度：%1,%2")
                                   .arg(double(model.lng.toFloat()), 0, 'f', 2)
                                   .arg(double(model.lat.toFloat()), 0, 'f', 2));
    m_scopeLabel->setText(QStringLiteral("范围：") + model.radius.toString());
}

void FenceEditCell::layoutFront(int w, int h)
{
    const int textWidth = w - 15 - 60;
    m_addressLabel->setGeometry(15, 8, textWidth, 26);
    m_geographicLabel->setGeometry(15, 34, textWidth, 20);
    m_scopeLabel->setGeometry(15, 56, textWidth, 20);
    stateBtn()->setGeometry(w - 50, (h - 36) / 2, 36, 36);
}
