/*
 * Builds a header whose three buttons divide the width between them, with the icon and labels
 * lying under the widest one. Both public setters go through fill and differ just in which name
 * they hand it. The buttons get no click handlers here; they are reached through the accessors.
 */
#include "location/fence/FenceTerminalHeaderView.h"

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "terminal/TerminalPictures.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>

// The constructor is private, so outside code gets a header here. It comes back without a parent,
// and the caller has to give it one or delete it.
FenceTerminalHeaderView* FenceTerminalHeaderView::fenceHeader()
{
    return new FenceTerminalHeaderView;
}

FenceTerminalHeaderView::FenceTerminalHeaderView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_iconIV = new ImageView(this);
    m_iconIV->setObjectName(QStringLiteral("iconIV"));
    m_iconIV->setContentMode(ImageView::ContentMode::AspectFit);
    m_nameLbl = new QLabel(this);
    m_nameLbl->setObjectName(QStringLiteral("nameLbl"));
    m_nameLbl->setTextFormat(Qt::PlainText);
    QFont font = m_nameLbl->font();
    font.setPixelSize(Theme::kFontTitle);
    m_nameLbl->setFont(font);
    m_imeiLbl = new QLabel(this);
    m_imeiLbl->setObjectName(QStringLiteral("imeiLbl"));
    m_imeiLbl->setTextFormat(Qt::PlainText);
    font.setPixelSize(Theme::kFontDetail);
    m_imeiLbl->setFont(font);
    m_imeiLbl->setStyleSheet(
        QStringLiteral("color: %1;").arg(QColor(Theme::kTextSecondary).name()));
    // Created after the icon and labels, so it stacks above them and receives the taps that land
    // on them.
    m_clickBtn = new Button(this);
    m_clickBtn->setObjectName(QStringLiteral("clickBtn"));
    m_fenceListBtn = new Button(this);
    m_fenceListBtn->setObjectName(QStringLiteral("fenceListBtn"));
    m_fenceListBtn->setTitle(QStringLiteral("编辑"));
    m_fenceListBtn->setTitleColor(QColor(47, 186, 204));
    m_addFenceBtn = new Button(this);
    m_addFenceBtn->setObjectName(QStringLiteral("addFenceBtn"));
    m_addFenceBtn->setTitle(QStringLiteral("+"));
    m_addFenceBtn->setTitleColor(QColor(47, 186, 204));
    font.setPixelSize(28);
    m_addFenceBtn->setFont(font);
}

void FenceTerminalHeaderView::fill(const QString& name, const TerminalRowModel& model)
{
    m_nameLbl->setText(name);
    m_imeiLbl->setText(QStringLiteral("设备标示:") + model.imei);
    // The type number is the index into this list, so the order matters: 0 gives setting_mobile, 2
    // gives setting_watch, and 3 is past the end and gives no icon.
    static const QStringList kinds = {QStringLiteral("setting_mobile"),
                                      QStringLiteral("setting_shoes"),
                                      QStringLiteral("setting_watch")};
    // An unset type becomes -1, outside the list, so that it is not taken for entry 0.
    const int type = model.type.isValid() ? model.type.toInt() : -1;
    m_iconName = type >= 0 && type < kinds.size() ? kinds.at(type) : QString();
    // An empty image is set on purpose: a header filled again with a type that has no icon must
    // drop the earlier picture.
    m_iconIV->setImage(m_iconName.isEmpty() ? QImage()
                                            : TerminalPictures::named(m_iconName).toImage());
}

void FenceTerminalHeaderView::setModel(const TerminalRowModel& model)
{
    fill(model.terminal_name, model);
}

void FenceTerminalHeaderView::teachSetModel(const TerminalRowModel& model)
{
    fill(model.real_name, model);
}

// The buttons are measured from the right edge. At width 320 the expand button covers 0 to 207,
// "编辑" 208 to 263 and "+" 264 to 319; the labels run from 58 to 203, stopping just short of "编辑".
// Changing one button's width means changing the 112 and 116 as well.
void FenceTerminalHeaderView::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    m_iconIV->setGeometry(12, (h - 36) / 2, 36, 36);
    m_nameLbl->setGeometry(58, 8, w - 58 - 116, 24);
    m_imeiLbl->setGeometry(58, 32, w - 58 - 116, 20);
    m_clickBtn->setGeometry(0, 0, w - 112, h);
    m_fenceListBtn->setGeometry(w - 112, 0, 56, h);
    m_addFenceBtn->setGeometry(w - 56, 0, 56, h);
}

void FenceTerminalHeaderView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(230, 230, 230));
    // height() - 1 is the last visible row; a line at height() would fall outside the widget.
    p.drawLine(0, height() - 1, width(), height() - 1);
}
