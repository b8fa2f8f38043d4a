#include "location/fence/FenceEditCell.h"

#include "platform/Button.h"
#include "ui/Theme.h"

#include <QLabel>

namespace
{
QLabel* label(QWidget* parent, const QString& name, int px, const QColor& colour)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    QFont font = l->font();
    font.setPixelSize(px);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return l;
}
} // namespace

FenceEditCell::FenceEditCell(const QString& reuseIdentifier) : FenceCellBase(reuseIdentifier)
{
    m_addressLabel =
        label(front(), QStringLiteral("addressLabel"), Theme::kFontTitle, Theme::kTextPrimary);
    m_geographicLabel = label(front(), QStringLiteral("geographicLabel"), Theme::kFontDetail,
                              Theme::kTextSecondary);
    m_scopeLabel =
        label(front(), QStringLiteral("scopeLabel"), Theme::kFontDetail, Theme::kTextSecondary);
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
