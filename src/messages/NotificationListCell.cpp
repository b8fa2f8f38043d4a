#include "messages/NotificationListCell.h"

#include "messages/GGButton_Homework.h"
#include "platform/ViewController.h"
#include "ui/Theme.h"

#include <QLabel>

namespace
{
constexpr int kMargin = 15;
constexpr int kMarkerSize = 8;
} // namespace

QString NotificationListCell::identifierFor(bool own, bool hasImage)
{
    QString id = QStringLiteral("notification_main_cell");
    if (hasImage) {
        id += QStringLiteral("_image");
    }
    if (own) {
        id += QStringLiteral("_my");
    }
    return id;
}

NotificationListCell::NotificationListCell(const QString& reuseIdentifier)
    : TableViewCell(reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    m_front = new QWidget(contentView());
    m_front->setObjectName(QStringLiteral("rowFront"));
    m_front->setAutoFillBackground(true);
    QPalette palette = m_front->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_front->setPalette(palette);

    m_marker = new QLabel(m_front);
    m_marker->setObjectName(QStringLiteral("unreadMarker"));
    m_marker->setFixedSize(kMarkerSize, kMarkerSize);
    m_marker->setStyleSheet(QStringLiteral("background: rgb(234,101,66); border-radius: 4px;"));
    m_marker->hide();

    m_titleLabel = new QLabel(m_front);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_dateLabel = new QLabel(m_front);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    QFont small = m_dateLabel->font();
    small.setPixelSize(Theme::kFontDetail);
    m_dateLabel->setFont(small);
    m_dateLabel->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));

    m_reviewLabel = new QLabel(m_front);
    m_reviewLabel->setObjectName(QStringLiteral("reviewLabel"));
    m_reviewLabel->setFont(small);
    m_reviewLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_reviewLabel->setVisible(reuseIdentifier.endsWith(QLatin1String("_my")));

    m_pictureMark = new QLabel(QStringLiteral("图"), m_front);
    m_pictureMark->setObjectName(QStringLiteral("pictureMark"));
    m_pictureMark->setAlignment(Qt::AlignCenter);
    m_pictureMark->setFixedSize(22, 18);
    m_pictureMark->setFont(small);
    m_pictureMark->setStyleSheet(
        QStringLiteral("color: white; background: rgb(47,186,204); border-radius: 3px;"));
    m_pictureMark->setVisible(reuseIdentifier.contains(QLatin1String("_image")));

    // A thin line under the row's front, as the rows carry no table separators.
    auto* line = new QWidget(m_front);
    line->setObjectName(QStringLiteral("rowLine"));
    line->setStyleSheet(QStringLiteral("background: rgb(230,230,230);"));
    line->setFixedHeight(1);

    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_offset = value.toInt();
        placeFront();
    });
    setTitleStyle(false);
}

bool NotificationListCell::isUnreadMarked() const
{
    return !m_marker->isHidden();
}

void NotificationListCell::setUnreadMarked(bool unread)
{
    m_marker->setVisible(unread);
}

void NotificationListCell::setTitleStyle(bool unread)
{
    QFont font = m_titleLabel->font();
    font.setPixelSize(14);
    font.setBold(unread);
    m_titleLabel->setFont(font);
    m_titleLabel->setStyleSheet(unread ? QStringLiteral("color: black;")
                                       : QStringLiteral("color: rgb(85,85,85);"));
}

void NotificationListCell::setActions(const QList<GGButton_Homework*>& actions)
{
    qDeleteAll(m_actions);
    m_actions = actions;
    for (GGButton_Homework* button : m_actions) {
        button->setParent(contentView());
        button->show();
    }
    m_front->raise();
    setOffset(0);
    layoutSubviews();
}

void NotificationListCell::setOffset(int offset, bool animated)
{
    offset = qBound(0, offset, openWidth());
    m_slide.stop();
    if (animated && ViewController::areAnimationsEnabled() && offset != m_offset) {
        m_slide.setStartValue(m_offset);
        m_slide.setEndValue(offset);
        m_slide.setDuration(200);
        m_slide.start();
        return;
    }
    m_offset = offset;
    placeFront();
}

void NotificationListCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    setActions({});
    setUnreadMarked(false);
    setTitleStyle(false);
}

void NotificationListCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_pictureMark) {
        return; // the base lays out while the cell is still being made
    }
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The buttons stay pinned to the right edge; the front slides over them.
    for (int i = 0; i < m_actions.size(); ++i) {
        m_actions.at(i)->setGeometry(w - (i + 1) * kActionWidth, 0, kActionWidth, h);
    }
    m_front->resize(w, h);
    const bool own = reuseIdentifier().endsWith(QLatin1String("_my"));
    const int titleLeft = kMargin + (own ? 0 : kMarkerSize + 8);
    const int markWidth = m_pictureMark->isHidden() ? 0 : m_pictureMark->width() + 8;
    if (own) {
        m_titleLabel->setGeometry(titleLeft, 12, w - titleLeft - kMargin - markWidth, 24);
        m_dateLabel->setGeometry(kMargin, h - 34, w / 2, 20);
        m_reviewLabel->setGeometry(w / 2, h - 34, w / 2 - kMargin, 20);
        m_pictureMark->move(w - kMargin - m_pictureMark->width(), 15);
    } else {
        m_marker->move(kMargin, 12 + (24 - kMarkerSize) / 2);
        m_titleLabel->setGeometry(titleLeft, 10, w - titleLeft - kMargin - markWidth, 24);
        m_dateLabel->setGeometry(titleLeft, 38, w - titleLeft - kMargin, 20);
        m_pictureMark->move(w - kMargin - m_pictureMark->width(), 13);
    }
    if (QWidget* line = m_front->findChild<QWidget*>(QStringLiteral("rowLine"))) {
        line->setGeometry(0, h - 1, w, 1);
    }
    placeFront();
}

void NotificationListCell::placeFront()
{
    m_front->move(-m_offset, 0);
}
