#include "location/fence/FenceRowCell.h"

#include "location/LocationPictures.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "ui/ElidedLabel.h"
#include "ui/Theme.h"

#include <QLabel>

FenceRowCell::FenceRowCell(const QString& reuseIdentifier) : FenceCellBase(reuseIdentifier)
{
    m_iconImg = new ImageView(front());
    m_iconImg->setObjectName(QStringLiteral("iconImg"));
    m_iconImg->setImage(LocationPictures::named(QStringLiteral("fence_row_icon")).toImage());
    m_iconImg->setContentMode(ImageView::ContentMode::AspectFit);
    // A long name ends in "…" short of the radius rather than running into it.
    m_fenceNameLbl = new ElidedLabel(front());
    m_fenceNameLbl->setObjectName(QStringLiteral("fenceNameLbl"));
    m_fenceNameLbl->setTextFormat(Qt::PlainText);
    QFont font = m_fenceNameLbl->font();
    font.setPixelSize(Theme::kFontBody);
    m_fenceNameLbl->setFont(font);
    m_fenceDetailLbl = new QLabel(front());
    m_fenceDetailLbl->setObjectName(QStringLiteral("fenceDetailLbl"));
    m_fenceDetailLbl->setTextFormat(Qt::PlainText);
    font.setPixelSize(Theme::kFontDetail);
    m_fenceDetailLbl->setFont(font);
    m_fenceDetailLbl->setStyleSheet(
        QStringLiteral("color: %1;").arg(QColor(Theme::kTextSecondary).name()));
}

void FenceRowCell::fill(const FenceModel& model)
{
    m_fenceNameLbl->setText(model.name);
    m_fenceDetailLbl->setText(QStringLiteral("范围：%1米").arg(model.radius.toString()));
}

void FenceRowCell::layoutFront(int w, int h)
{
    m_iconImg->setGeometry(15, (h - 24) / 2, 24, 24);
    m_fenceNameLbl->setGeometry(50, 0, w - 50 - 150 - 8, h);
    m_fenceDetailLbl->setGeometry(w - 150, 0, 90, h);
    stateBtn()->setGeometry(w - 50, (h - 30) / 2, 30, 30);
}
