/*
 * Shows a group's name, sum and open state, and passes taps on its two buttons to a delegate along
 * with the section number. A tap does not change the open state here; the delegate decides and
 * reports back through setOpen. The arrow follows m_open, which is set by setStatus or setOpen.
 */
#include "attendance/StateGroupHeaderView.h"

#include "attendance/AttendanceLook.h"
#include "ui/Theme.h"
#include "ui/TurningArrowView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

StateGroupHeaderView::StateGroupHeaderView(QWidget* parent)
    : QWidget(parent), m_classLable(new QLabel(this)), m_changeselectBtn(new QPushButton(this)),
      m_lookListButton(new QPushButton(QStringLiteral("查看"), this))
{
    setObjectName(QStringLiteral("TeacherSeacherResultTableHeadView"));
    // The white window colour below is painted only because the background fill is switched on.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_nextImage = new TurningArrowView(Theme::kTextTertiary, 5, this);
    m_nextImage->setFixedSize(16, 16);
    m_nextImage->setObjectName(QStringLiteral("nextImage"));
    m_classLable->setObjectName(QStringLiteral("classLable"));
    m_changeselectBtn->setObjectName(QStringLiteral("changeselectBtn"));
    m_changeselectBtn->setFlat(true);
    m_changeselectBtn->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    m_lookListButton->setObjectName(QStringLiteral("lookListButton"));
    m_lookListButton->setStyleSheet(
        QStringLiteral("color:%1;border:1px solid %1;border-radius:4px;padding:2px 10px;")
            .arg(Theme::kBrand.name()));

    // The open and close button is left out of the row, since it lies beneath the other widgets
    // and gets its geometry in paintEvent.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(m_nextImage);
    row->addWidget(m_classLable, 1);
    row->addWidget(m_lookListButton);
    // The open and close button covers the header but the list button.
    m_changeselectBtn->lower();
    connect(m_changeselectBtn, &QPushButton::clicked, this, [this] { changeBtn(); });
    connect(m_lookListButton, &QPushButton::clicked, this, [this] { lookAllList(); });
}

StateGroupHeaderView* StateGroupHeaderView::headerViewWithTableView(QWidget* tableView)
{
    Q_UNUSED(tableView)
    return new StateGroupHeaderView;
}

void StateGroupHeaderView::showNameAndSum(const QString& name, int sum)
{
    // A group named A with a sum of 3 reads "A ( 3 )".
    AttendanceLook::setColouredFromFirstSpace(m_classLable,
                                              QStringLiteral("%1 ( %2 )").arg(name).arg(sum));
    // The arrow jumps to its end position here; only setOpen can make it turn.
    m_nextImage->setAngle(m_open ? 90 : 0);
}

void StateGroupHeaderView::setOpen(bool open, bool animated)
{
    m_open = open;
    // Opening runs from 0 to 90 degrees and closing from 90 to 0.
    const qreal target = open ? 90 : 0;
    if (animated) {
        // The quarter turn a tap gives, also on a header made anew for the reload it started.
        m_nextImage->setAngle(open ? 0 : 90);
        m_nextImage->turnTo(target, 500);
    } else {
        m_nextImage->setAngle(target);
    }
}

void StateGroupHeaderView::changeBtn()
{
    // Without a delegate the tap is ignored. The header passes itself along so that the delegate
    // can call setOpen on it.
    if (m_delegate) {
        m_delegate->resultTableHeadView(this, m_section, m_changeselectBtn);
    }
}

void StateGroupHeaderView::lookAllList()
{
    if (m_delegate) {
        m_delegate->didheadViewAllListing(m_lookListButton, m_section);
    }
}

void StateGroupHeaderView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Set at each paint, so the button follows the list button wherever the layout has put it.
    // With the list button at x 300 it is 296 wide, which leaves a gap of 4 pixels.
    m_changeselectBtn->setGeometry(0, 0, m_lookListButton->x() - 4, height());
    QPainter p(this);
    p.setPen(Theme::kSeparator);
    // The last pixel row is height - 1; a line at height would fall outside the widget.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

qreal StateGroupHeaderView::arrowAngle() const
{
    return m_nextImage->angle();
}

bool StateGroupHeaderView::isArrowTurning() const
{
    return m_nextImage->isTurning();
}
