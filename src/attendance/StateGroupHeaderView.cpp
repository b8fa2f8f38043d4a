#include "attendance/StateGroupHeaderView.h"

#include "attendance/AttendanceLook.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace
{

// The arrow, drawn turned by the header's angle.
class ArrowView : public QWidget
{
public:
    ArrowView(const StateGroupHeaderView* header, QWidget* parent)
        : QWidget(parent), m_header(header)
    {
        setFixedSize(16, 16);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_header->arrowAngle());
        p.setPen(QPen(Theme::kTextTertiary, 2));
        p.drawLine(QPointF(-3, -5), QPointF(3, 0));
        p.drawLine(QPointF(3, 0), QPointF(-3, 5));
    }

private:
    const StateGroupHeaderView* m_header;
};

} // namespace

StateGroupHeaderView::StateGroupHeaderView(QWidget* parent)
    : QWidget(parent), m_classLable(new QLabel(this)), m_changeselectBtn(new QPushButton(this)),
      m_lookListButton(new QPushButton(QStringLiteral("查看"), this))
{
    setObjectName(QStringLiteral("TeacherSeacherResultTableHeadView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_nextImage = new ArrowView(this, this);
    m_nextImage->setObjectName(QStringLiteral("nextImage"));
    m_classLable->setObjectName(QStringLiteral("classLable"));
    m_changeselectBtn->setObjectName(QStringLiteral("changeselectBtn"));
    m_changeselectBtn->setFlat(true);
    m_changeselectBtn->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    m_lookListButton->setObjectName(QStringLiteral("lookListButton"));
    m_lookListButton->setStyleSheet(
        QStringLiteral("color:%1;border:1px solid %1;border-radius:4px;padding:2px 10px;")
            .arg(Theme::kBrand.name()));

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
    AttendanceLook::setColouredFromFirstSpace(m_classLable,
                                              QStringLiteral("%1 ( %2 )").arg(name).arg(sum));
    m_angle = m_open ? 90 : 0;
    m_nextImage->update();
}

void StateGroupHeaderView::setOpen(bool open, bool animated)
{
    m_open = open;
    const qreal target = open ? 90 : 0;
    if (!animated) {
        m_angle = target;
        m_nextImage->update();
        return;
    }
    auto* turn = new QVariantAnimation(this);
    turn->setDuration(500);
    turn->setStartValue(m_angle);
    turn->setEndValue(target);
    connect(turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_angle = v.toReal();
        m_nextImage->update();
    });
    turn->start(QAbstractAnimation::DeleteWhenStopped);
}

void StateGroupHeaderView::changeBtn()
{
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
    m_changeselectBtn->setGeometry(0, 0, m_lookListButton->x() - 4, height());
    QPainter p(this);
    p.setPen(Theme::kSeparator);
    p.drawLine(0, height() - 1, width(), height() - 1);
}
