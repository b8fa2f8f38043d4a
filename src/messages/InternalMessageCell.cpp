/*
 * Fills one list row from either of two models, a conversation or a terminal. Both setters write
 * to the same icon and labels and reset the other model, so at most one of the two optionals holds
 * a value. The icon is a named picture when there is one and is painted here otherwise. Positions
 * are worked out in layoutSubviews from the current size of the content view.
 */
#include "messages/InternalMessageCell.h"

#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "ui/CellLabel.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>

namespace
{
constexpr int kIcon = 40;
} // namespace

InternalMessageCell::InternalMessageCell(QWidget* parent)
    : TableViewCell(kIdentifier, Style::Default, parent)
{
    m_statusIconImgView = new ImageView(contentView());
    m_statusIconImgView->setObjectName(QStringLiteral("statusIconImgView"));
    m_statusIconImgView->setContentMode(ImageView::ContentMode::AspectFit);
    m_nameLbl = CellLabel::make(contentView(), "nameLbl", Theme::kFontBody, Theme::kTextPrimary);
    m_postionLbl =
        CellLabel::make(contentView(), "postionLbl", Theme::kFontDetail, Theme::kTextSecondary);
    m_timeLbl = CellLabel::make(contentView(), "timeLbl", Theme::kFontDetail, Theme::kTextTertiary);
    m_timeLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString InternalMessageCell::dayOf(const QString& serverTime)
{
    // "2020-08-31T12:11:22" gives "2020-08-31"; with a space in place of the "T" the text comes
    // back whole.
    const qsizetype t = serverTime.indexOf(QLatin1Char('T'));
    return t < 0 ? serverTime : serverTime.left(t);
}

QImage InternalMessageCell::statusIcon(bool isNew)
{
    const QString name = isNew ? QStringLiteral("InternalMessage_new-message-icon")
                               : QStringLiteral("InternalMessage_old-message-icon");
    const QPixmap named = imageNamed(name);
    if (!named.isNull()) {
        return named.toImage();
    }
    // An envelope, in the brand colour while unread.
    QImage image(QSize(kIcon, kIcon) * 2, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this the corners outside the circle could show
    // anything. The canvas is 80 by 80, twice the size at which the row shows it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isNew ? Theme::kBrand : Theme::kPlaceholder);
    p.drawEllipse(QRectF(0, 0, kIcon * 2, kIcon * 2));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF body(20, 26, 40, 28);
    p.drawRect(body);
    p.drawPolyline(QPolygonF({body.topLeft(), QPointF(40, 42), body.topRight()}));
    return image;
}

void InternalMessageCell::setIcon(bool isNew)
{
    // The name is kept even when statusIcon paints the envelope itself, so statusIconName() tells
    // the state in both cases.
    m_iconName = isNew ? QStringLiteral("InternalMessage_new-message-icon")
                       : QStringLiteral("InternalMessage_old-message-icon");
    m_statusIconImgView->setImage(statusIcon(isNew));
}

void InternalMessageCell::setModel(const InternalMessageModel& model)
{
    m_model = model;
    m_terminal.reset();
    m_nameLbl->setText(model.to_uid_name);
    m_postionLbl->setText(model.get_type != 0 ? model.to_uid_child_name : QStringLiteral("教师"));
    m_timeLbl->setText(dayOf(model.last_mes_time));
    setIcon(model.status != 0);
}

void InternalMessageCell::setTerminalModel(const ChatTerminalModel& model)
{
    m_terminal = model;
    m_model.reset();
    m_nameLbl->setText(model.bind_child_name);
    m_postionLbl->setText(QStringLiteral("手表：%1").arg(model.imei));
    m_timeLbl->setText(dayOf(model.last_voice_date));
    // A terminal row has no unread state here, so it gets the old-message icon.
    setIcon(false);
}

void InternalMessageCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_statusIconImgView->setGeometry(15, (h - kIcon) / 2, kIcon, kIcon);
    // The text starts at 15 + 40 + 12 = 67. The name shares the upper line with the time, so it
    // gives up 110 on the right; the lower line has no neighbour and runs up to the margin of 15.
    const int left = 15 + kIcon + 12;
    m_nameLbl->setGeometry(left, h / 2 - 24, w - left - 110, 22);
    m_postionLbl->setGeometry(left, h / 2 + 2, w - left - 15, 20);
    m_timeLbl->setGeometry(w - 15 - 100, h / 2 - 24, 100, 22);
}
