#include "app/identity/UserIdentityCell.h"

#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace
{

constexpr int kMarkSize = 24;

QPixmap drawCheckMark(bool selected)
{
    QPixmap image(kMarkSize, kMarkSize);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(76, 175, 80));
        p.drawEllipse(QRectF(1, 1, kMarkSize - 2, kMarkSize - 2));
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(6.5, 12.5), QPointF(10.5, 16.5), QPointF(17.5, 8)}));
    } else {
        p.setPen(QPen(QColor(200, 200, 200), 1.5));
        p.drawEllipse(QRectF(1.5, 1.5, kMarkSize - 3, kMarkSize - 3));
    }
    return image;
}

// Every card shows the same two marks: drawn once, shared by all (pixmaps share their data).
const QPixmap& checkMark(bool selected)
{
    static const QPixmap marks[2] = {drawCheckMark(false), drawCheckMark(true)};
    return marks[selected ? 1 : 0];
}

// The card's frame, antialiased: drawn once per card size rather than on every paint of
// every card, which made a screen of cards cost several times a screen of two.
QPixmap cardFrame(const QSize& size, qreal ratio)
{
    static QPixmap cached;
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (cached.size() != pixels || !qFuzzyCompare(cached.devicePixelRatio(), ratio)) {
        QPixmap frame(pixels);
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.end();
        cached = frame;
    }
    return cached;
}

QLabel* label(const char* name, int pixelSize, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

} // namespace

UserIdentityCell::UserIdentityCell(QWidget* parent)
    : QFrame(parent), m_statusBtn(new Button(this)),
      m_identityLal(label("identityLal", 20, Theme::kTextPrimary, this)),
      m_schoolLbl(label("schoolLbl", 14, Theme::kTextSecondary, this)),
      m_studentNameLbl(label("studentNameLbl", 13, Theme::kTextSecondary, this))
{
    setObjectName(QStringLiteral("userIdentityCell"));
    // The card draws its own frame: a style sheet per card costs more than the rest of it.

    m_statusBtn->setObjectName(QStringLiteral("statusBtn"));
    m_statusBtn->setFixedSize(kMarkSize, kMarkSize);
    // Cards with and without the mark keep their texts at the same height.
    QSizePolicy policy = m_statusBtn->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_statusBtn->setSizePolicy(policy);
    m_statusBtn->setImage(checkMark(false));
    m_statusBtn->setImage(checkMark(true), Button::ControlState::Selected);
    connect(m_statusBtn, &Button::clicked, this, [this] { selectStautsBtn(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 12);
    layout->setSpacing(6);
    layout->addWidget(m_statusBtn, 0, Qt::AlignRight);
    layout->addWidget(m_identityLal);
    layout->addWidget(m_schoolLbl);
    layout->addWidget(m_studentNameLbl);
    layout->addStretch();
}

void UserIdentityCell::setUserID(const std::shared_ptr<UserIdentity>& identity)
{
    m_userID = identity;
    if (!identity) {
        return;
    }
    m_schoolLbl->setText(identity->school_name());
    m_studentNameLbl->setHidden(true);
    const QVariant type = identity->user_type();
    if (!type.isValid()) {
        return;
    }
    switch (type.toLongLong()) {
    case 0:
        m_identityLal->setText(QStringLiteral("教师"));
        break;
    case 1:
        m_identityLal->setText(QStringLiteral("家长"));
        m_studentNameLbl->setText(QStringLiteral("子女：%1").arg(identity->real_name_child()));
        m_studentNameLbl->setHidden(false);
        break;
    case 2:
        m_identityLal->setText(QStringLiteral("学生"));
        break;
    case 3:
        m_identityLal->setText(QStringLiteral("代理商"));
        break;
    case 4:
        m_identityLal->setText(QString());
        m_schoolLbl->setText(QStringLiteral("普通用户"));
        break;
    default:
        break;
    }
}

// The mark is shown only while it is selected, so a card that becomes current shows it.
void UserIdentityCell::changeStatus()
{
    m_statusBtn->isSelected() ? diselectStatusBtn() : selectStatusBtn();
}

void UserIdentityCell::selectStatusBtn()
{
    m_statusBtn->setSelected(true);
    m_statusBtn->setVisible(true);
}

void UserIdentityCell::diselectStatusBtn()
{
    m_statusBtn->setSelected(false);
    m_statusBtn->setVisible(false);
}

void UserIdentityCell::selectStautsBtn()
{
    if (m_delegate) {
        m_delegate->userIdentityCell(this, m_indexPath);
    }
}

void UserIdentityCell::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.drawPixmap(0, 0, cardFrame(size(), devicePixelRatioF()));
}

void UserIdentityCell::mousePressEvent(QMouseEvent* event)
{
    // Taken here, so that the release comes back to the card and not to the list around it.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void UserIdentityCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped(m_indexPath);
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
