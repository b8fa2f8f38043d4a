/*
 * Shows a header strip and handles its taps. Two buttons laid over the strip take the clicks: one
 * flips the check box and runs the select block, the other flips m_turned, sends the arrow after
 * it and runs the open block. setType decides which of them is in play and where the label sits,
 * and layoutAreas divides the strip between them. m_turned holds the wanted direction at once,
 * while the arrow view holds the drawn angle, which may lag behind during a turn.
 */
#include "messages/GradeCheckHeaderView.h"

#include "platform/Button.h"
#include "ui/CheckPicture.h"
#include "ui/Theme.h"
#include "ui/TurningArrowView.h"

#include <QLabel>
#include <QPainter>

namespace
{
constexpr qreal kDownDegrees = 90;
} // namespace

GradeCheckHeaderView::GradeCheckHeaderView(const QRect& frame, const QString& labelText,
                                           bool isRight, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    m_checkBox = new Button(this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    m_checkBox->setImage(CheckPicture::named(QStringLiteral("checkbox-off"), false, 17));
    m_checkBox->setImage(CheckPicture::named(QStringLiteral("checkbox-on"), true, 17),
                         Button::ControlState::Selected);
    m_checkBox->setGeometry(23 - 9, (frame.height() - 17) / 2, 17, 17);
    // The box only shows the state; clicks pass through it to the area that covers it.
    m_checkBox->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_label = new QLabel(labelText, this);
    QFont font = m_label->font();
    font.setPixelSize(16);
    m_label->setFont(font);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, QColor(86, 86, 86));
    m_label->setPalette(pal);
    m_label->setGeometry(45, 0, frame.width() - 90, frame.height());

    // A header without an arrow still keeps where it would point, but turns at once.
    m_arrow = new TurningArrowView(QColor(160, 160, 160), 6, this);
    m_arrow->setObjectName(QStringLiteral("next"));
    m_arrow->setGeometry(frame.width() - 35, (frame.height() - 20) / 2, 20, 20);
    m_arrow->setVisible(isRight);
    m_hasArrow = isRight;

    m_selectArea = new Button(this);
    m_selectArea->setObjectName(QStringLiteral("selectArea"));
    m_openArea = new Button(this);
    m_openArea->setObjectName(QStringLiteral("openArea"));
    connect(m_selectArea, &QAbstractButton::clicked, this, [this] {
        // The box flips before the block runs, so the block can read the new state from
        // isSelectAll().
        m_checkBox->setSelected(!m_checkBox->isSelected());
        if (m_allSelectBlock) {
            m_allSelectBlock();
        }
    });
    connect(m_openArea, &QAbstractButton::clicked, this, [this] {
        // Each tap turns the arrow the other way, also on a header the list keeps. The block
        // runs at once, not after the turn.
        m_turned = !m_turned;
        turnArrow();
        if (m_openBlock) {
            m_openBlock();
        }
    });
    // Comes last because setType touches the box, the label and both areas, and gives the areas
    // their first geometry.
    setType(0);
}

void GradeCheckHeaderView::setType(int type)
{
    m_type = type;
    // Type 0 has no check box: its text takes the box's place at the left edge.
    m_checkBox->setVisible(type != 0);
    // A type other than 0 and 1 shows the box but has no select area, so the whole strip opens.
    m_selectArea->setVisible(type == 1);
    if (type == 0) {
        m_label->setGeometry(15, 0, width() - 35, height());
    } else {
        m_label->setGeometry(45, 0, width() - 90, height());
    }
    layoutAreas();
}

void GradeCheckHeaderView::layoutAreas()
{
    const int w = width();
    if (m_type == 1) {
        // The open area takes the rest rather than two thirds, so rounding leaves no gap: a width
        // of 320 splits into 106 and 214.
        m_selectArea->setGeometry(0, 0, w / 3, height());
        m_openArea->setGeometry(w / 3, 0, w - w / 3, height());
    } else {
        m_openArea->setGeometry(rect());
    }
    // The areas must lie above the label and the arrow, or taps there would not reach them.
    m_selectArea->raise();
    m_openArea->raise();
}

void GradeCheckHeaderView::setIsSelectAll(bool selected)
{
    m_checkBox->setSelected(selected);
}

bool GradeCheckHeaderView::isSelectAll() const
{
    return m_checkBox->isSelected();
}

void GradeCheckHeaderView::setIsOpen(bool open, bool turning)
{
    if (turning) {
        m_turned = open;
        // The arrow is first put at the opposite end, so that turnArrow has a way to go: opening
        // starts at 0 and ends at 90, closing starts at 90 and ends at 0.
        m_arrow->setAngle(open ? 0 : kDownDegrees);
        turnArrow();
        return;
    }
    if (!open) {
        return;
    }
    m_turned = true;
    m_arrow->setAngle(kDownDegrees);
}

qreal GradeCheckHeaderView::arrowAngle() const
{
    return m_arrow->angle();
}

bool GradeCheckHeaderView::isArrowTurning() const
{
    return m_arrow->isTurning();
}

void GradeCheckHeaderView::turnArrow()
{
    const qreal target = m_turned ? kDownDegrees : 0;
    if (m_hasArrow) {
        m_arrow->turnTo(target, kTurnMs);
    } else {
        m_arrow->setAngle(target);
    }
}

void GradeCheckHeaderView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), Theme::kSeparator);
}
