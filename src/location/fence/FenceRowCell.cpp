#include "location/fence/FenceRowCell.h"

#include "location/LocationPictures.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "ui/ElidedLabel.h"
#include "ui/Theme.h"

#include <QLabel>

#include <algorithm>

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
    // An open row is narrowed by its two buttons to little more than the radius; when the name
    // no longer fits beside it, the radius makes room, so the row still says which fence the
    // buttons are for.
    int nameWidth = w - 50 - 150 - 8;
    const bool detailMakesRoom =
        w < contentView()->width() && m_fenceNameLbl->sizeHint().width() > nameWidth;
    m_fenceDetailLbl->setVisible(!detailMakesRoom);
    if (detailMakesRoom) {
        nameWidth = w - 50 - 50 - 8;
    }
    m_fenceNameLbl->setGeometry(50, 0, std::max(0, nameWidth), h);
    m_fenceDetailLbl->setGeometry(w - 150, 0, 90, h);
    stateBtn()->setGeometry(w - 50, (h - 30) / 2, 30, 30);
}
