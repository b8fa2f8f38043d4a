/*
 * Builds the labels of a notice row and lays them out in one of two arrangements, for own or
 * received notices. The reuse identifier fixes the arrangement and whether the picture mark shows,
 * so a cell must be dequeued under the identifier that fits its notice. Texts, unread state and
 * review state are set on the cell after that, and prepareForReuse takes the unread look off
 * again.
 */
#include "messages/NotificationListCell.h"

#include "ui/ElidedLabel.h"
#include "ui/Theme.h"

#include <QLabel>

#include <algorithm>

namespace
{
constexpr int kCellMargin = 15;
constexpr int kMarkerSize = 8;
} // namespace

// An own notice with pictures gives "notification_main_cell_image_my". The order of the suffixes
// matters: the cell looks for "_my" at the end of the identifier.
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
    : SwipeActionCell(reuseIdentifier, ActionSpan::WholeRow)
{
    m_marker = new QLabel(front());
    m_marker->setObjectName(QStringLiteral("unreadMarker"));
    m_marker->setFixedSize(kMarkerSize, kMarkerSize);
    m_marker->setStyleSheet(QStringLiteral("background: rgb(234,101,66); border-radius: 4px;"));
    m_marker->hide();

    m_titleLabel = new ElidedLabel(front());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_dateLabel = new QLabel(front());
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    QFont small = m_dateLabel->font();
    small.setPixelSize(Theme::kFontDetail);
    m_dateLabel->setFont(small);
    m_dateLabel->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));

    m_reviewLabel = new QLabel(front());
    m_reviewLabel->setObjectName(QStringLiteral("reviewLabel"));
    m_reviewLabel->setFont(small);
    m_reviewLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_reviewLabel->setVisible(reuseIdentifier.endsWith(QLatin1String("_my")));

    m_pictureMark = new QLabel(QStringLiteral("图"), front());
    m_pictureMark->setObjectName(QStringLiteral("pictureMark"));
    m_pictureMark->setAlignment(Qt::AlignCenter);
    m_pictureMark->setFixedSize(22, 18);
    m_pictureMark->setFont(small);
    m_pictureMark->setStyleSheet(
        QStringLiteral("color: white; background: rgb(47,186,204); border-radius: 3px;"));
    // Searched for anywhere in the identifier, because "_my" may follow it.
    m_pictureMark->setVisible(reuseIdentifier.contains(QLatin1String("_image")));
    setTitleStyle(false);
}

bool NotificationListCell::isUnreadMarked() const
{
    // isHidden reads the marker's own flag. isVisible would also be false while a parent is
    // hidden, and so report a marked row as unmarked.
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

void NotificationListCell::prepareForReuse()
{
    // Texts are not reset here, as the list writes them for each row. The marker and title style
    // are set for received notices.
    SwipeActionCell::prepareForReuse();
    setUnreadMarked(false);
    setTitleStyle(false);
}

void NotificationListCell::layoutFront(int w, int h)
{
    // The picture mark is the last label made, so once it exists the others do too.
    if (!m_pictureMark) {
        return; // the base lays out while the cell is still being made
    }
    const bool own = reuseIdentifier().endsWith(QLatin1String("_my"));
    // Received rows leave room for the marker: 15 + 8 + 8 puts their title at x 31, against 15 on
    // own rows.
    const int titleLeft = kCellMargin + (own ? 0 : kMarkerSize + 8);
    const int markWidth = m_pictureMark->isHidden() ? 0 : m_pictureMark->width() + 8;
    if (own) {
        // At a width of 320 with a picture mark, the title is 320 - 15 - 15 - 30 = 260 wide and
        // ends at x 275, 8 before the mark at 283.
        m_titleLabel->setGeometry(titleLeft, 12, w - titleLeft - kCellMargin - markWidth, 24);
        // The date keeps its whole width, also on a row narrowed by its open buttons; the
        // review state takes what is left at the right, and where too little is left on an open
        // row it makes room rather than show cut (the buttons the row opened to tell the state).
        const int dateWidth = std::min(m_dateLabel->sizeHint().width(), w - 2 * kCellMargin);
        m_dateLabel->setGeometry(kCellMargin, h - 34, dateWidth, 20);
        // With a date 80 wide the review state starts at x 103. A row of 320 leaves it 202, a row
        // narrowed to 160 leaves it 42.
        const int reviewLeft = kCellMargin + dateWidth + 8;
        const int reviewWidth = std::max(0, w - kCellMargin - reviewLeft);
        // The front is narrower than the content view while the row's buttons stand open. A row at
        // full width shows its review state whatever room is left.
        const bool narrowed = w < contentView()->width();
        m_reviewLabel->setVisible(
            !narrowed ||
            reviewWidth >= m_reviewLabel->fontMetrics().horizontalAdvance(m_reviewLabel->text()));
        m_reviewLabel->setGeometry(reviewLeft, h - 34, reviewWidth, 20);
        m_pictureMark->move(w - kCellMargin - m_pictureMark->width(), 15);
    } else {
        m_marker->move(kCellMargin, 12 + (24 - kMarkerSize) / 2);
        m_titleLabel->setGeometry(titleLeft, 10, w - titleLeft - kCellMargin - markWidth, 24);
        m_dateLabel->setGeometry(titleLeft, 38, w - titleLeft - kCellMargin, 20);
        m_pictureMark->move(w - kCellMargin - m_pictureMark->width(), 13);
    }
}
