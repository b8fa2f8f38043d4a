/*
 * Builds two kinds of table row whose wording is fixed when the cell is constructed. The
 * identifier passed to the constructor selects texts, colours and, for a purchase record, whether
 * there is a button; layoutSubviews only positions what exists. A cell reused under the same
 * identifier therefore needs no refilling.
 */
#include "app/about/ServicePackageCells.h"

#include "ui/Theme.h"

#include <QLabel>

namespace
{
// The parent owns the label. The colour goes into the WindowText role, which QLabel draws its text
// with.
QLabel* line(QWidget* parent, const QString& name, int pixelSize, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}
} // namespace

ServicePackageCell::ServicePackageCell(const QString& identifier) : TableViewCell(identifier)
{
    // Only this exact identifier gives the current service; any other text falls through to the
    // package wording.
    const bool current = identifier == QLatin1String("ServicePackageCell-2");
    m_nameLbl = line(contentView(), QStringLiteral("nameLbl"), 16, Theme::kTextPrimary);
    m_detailLbl = line(contentView(), QStringLiteral("detailLbl"), 13, Theme::kTextTertiary);
    m_priceLbl = line(contentView(), QStringLiteral("priceLbl"), 16, QColor(255, 120, 60));
    m_priceLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (current) {
        m_nameLbl->setText(QStringLiteral("家校通基础服务"));
        m_detailLbl->setText(QStringLiteral("通知、作业、成绩、考勤提醒"));
        m_priceLbl->setText(QStringLiteral("使用中"));
    } else {
        m_nameLbl->setText(QStringLiteral("家校通增值套餐"));
        m_detailLbl->setText(QStringLiteral("基础服务 + 定位、终端通话与成长记录"));
        m_priceLbl->setText(QStringLiteral("¥ 10.00/月"));
    }
    setSelectionStyle(SelectionStyle::None);
}

void ServicePackageCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // In a cell 320 wide and 64 high the name takes x 15 to 205 and the top half, the detail the
    // same columns from y 32, and the price x 205 to 305, which leaves 15 at the right edge.
    m_nameLbl->setGeometry(15, 8, w - 130, h / 2 - 8);
    m_detailLbl->setGeometry(15, h / 2, w - 130, h / 2 - 8);
    m_priceLbl->setGeometry(w - 115, 0, 100, h);
}

PurchaseRecordCell::PurchaseRecordCell(const QString& identifier) : TableViewCell(identifier)
{
    const bool paid = identifier == QLatin1String("PurchaseRecords_Y");
    m_nameLbl = line(contentView(), QStringLiteral("nameLbl"), 15, Theme::kTextPrimary);
    m_nameLbl->setText(QStringLiteral("家校通增值套餐（一个月）"));
    m_stateLbl = line(contentView(), QStringLiteral("stateLbl"), 13,
                      paid ? QColor(76, 175, 80) : Theme::kTextTertiary);
    m_stateLbl->setText(paid ? QStringLiteral("已支付") : QStringLiteral("待支付"));
    // A paid record leaves m_payButton null, so users of payButton() must know which identifier
    // the cell was built with.
    if (!paid) {
        m_payButton = new Button(contentView());
        m_payButton->setObjectName(QStringLiteral("payButton"));
        m_payButton->setTitle(QStringLiteral("支付"));
        m_payButton->setTitleColor(Qt::white);
        m_payButton->setAutoFillBackground(true);
        QPalette pal = m_payButton->palette();
        // Button and Window get the same colour, so the filled background is orange whichever of
        // the two roles it is painted with.
        pal.setColor(QPalette::Button, QColor(255, 120, 60));
        pal.setColor(QPalette::Window, QColor(255, 120, 60));
        m_payButton->setPalette(pal);
    }
    setSelectionStyle(SelectionStyle::None);
}

void PurchaseRecordCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_nameLbl->setGeometry(15, 6, w - 110, h / 2 - 6);
    m_stateLbl->setGeometry(15, h / 2, w - 110, h / 2 - 6);
    if (m_payButton) {
        // At 320 by 60 the button sits at x 240, y 15 and ends 15 short of the right edge; the
        // labels stop at x 225, so they never run under it.
        m_payButton->setGeometry(w - 80, (h - 30) / 2, 65, 30);
    }
}
