/*
 * Shows one terminal's picture, battery, name and identifier, and turns a left press and release
 * into a callback carrying the section number. The three mouse handlers share one press: it starts
 * with a recorded point, a move can turn it into a drag, and the release consumes it and decides.
 * setModel refreshes what is shown but leaves the section number alone, so the owner has to set
 * that separately.
 */
#include "terminal/list/TerminalSectionHeaderView.h"

#include "platform/TableChildDrag.h"
#include "terminal/TerminalPictures.h"
#include "terminal/net/TerminalConstants.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>

TerminalSectionHeaderView::TerminalSectionHeaderView(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    m_terminalImageView = new QLabel(this);
    m_terminalImageView->setObjectName(QStringLiteral("terminalImageView"));
    m_terminalImageView->setGeometry(15, 13, 44, 44);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setGeometry(70, 12, 220, 22);
    m_IMEILabel = new QLabel(this);
    m_IMEILabel->setObjectName(QStringLiteral("IMEILabel"));
    m_IMEILabel->setTextFormat(Qt::PlainText);
    m_IMEILabel->setGeometry(70, 38, 240, 20);
    m_IMEILabel->setStyleSheet(QStringLiteral("color: rgb(120,120,120); font-size: 13px;"));
    m_powerImageView = new QLabel(this);
    m_powerImageView->setObjectName(QStringLiteral("powerImageView"));
    m_powerImageView->setGeometry(320, 26, 40, 18);
}

void TerminalSectionHeaderView::setModel(const MyTerminalModel& model)
{
    m_model = model;
    m_IMEILabel->setText(QStringLiteral("设备标示: %1").arg(model.imei));
    if (model.isBound()) {
        m_nameLabel->setText(QStringLiteral("名称: %1").arg(model.terminal_name));
        m_nameLabel->setStyleSheet(QString());
    } else {
        m_nameLabel->setText(QStringLiteral("未绑定"));
        m_nameLabel->setStyleSheet(QStringLiteral("color: rgb(47,186,204);"));
    }
    m_batteryImage = TerminalPictures::batteryImageName(model.bat);
    m_powerImageView->setPixmap(TerminalPictures::named(m_batteryImage));
    bool isNumber = false;
    // A type that does not convert to a number gives an empty picture name below instead of being
    // looked up as kind 0.
    const int type = model.type.toInt(&isNumber);
    m_terminalImage = isNumber ? TerminalKind::iconName(type) : QString();
    if (!m_terminalImage.isEmpty()) {
        m_terminalImageView->setPixmap(TerminalPictures::named(m_terminalImage));
    }
}

// The press and its moves go on to the list as well (ignored here), so that a drag on a header
// scrolls the list as one on a row does.
void TerminalSectionHeaderView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_moved = false;
        m_pressGlobal = event->globalPosition().toPoint();
    }
}

void TerminalSectionHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint d = event->globalPosition().toPoint() - m_pressGlobal;
    // The larger of the two axis distances counts, so a move of 3 across and 9 down measures 9.
    // The flag stays set, which keeps a drag that returns to its start from ending as a tap.
    if (m_pressed && std::max(std::abs(d.x()), std::abs(d.y())) >= kDragSlop) {
        m_moved = true;
    }
}

void TerminalSectionHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The exchange ends the press whatever follows. The button test comes first, so releasing
    // another button leaves a left press in progress.
    if (event->button() != Qt::LeftButton || !std::exchange(m_pressed, false)) {
        return;
    }
    const QPoint d = event->globalPosition().toPoint() - m_pressGlobal;
    // The distance is measured again because the release may be further away than the last move
    // that was delivered.
    const bool tap = !m_moved && std::max(std::abs(d.x()), std::abs(d.y())) < kDragSlop;
    // This test uses local coordinates: a release outside the header is no tap, even within the
    // slop.
    if (tap && rect().contains(event->position().toPoint()) && m_onPress) {
        m_onPress(m_section);
    }
}

void TerminalSectionHeaderView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(225, 225, 225));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void TerminalSectionHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At a width of 375 this gives x = 320, the constructor's position; the 40-pixel picture then
    // leaves 15 pixels on the right.
    m_powerImageView->move(width() - 55, m_powerImageView->y());
}
