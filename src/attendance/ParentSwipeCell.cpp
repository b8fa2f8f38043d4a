/*
 * Shows one swipe as a name, a time and a result text, with a button that runs a callback given by
 * the screen. A row comes from the table's queue or is newly made, then setStatus fills it and
 * checkDateCellBlock sets the callback. The click hands over the model stored last, so a reused
 * row reports the swipe it now shows.
 */
#include "attendance/ParentSwipeCell.h"

#include "common/TimeTexts.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ParentSwipeCell::ParentSwipeCell(QWidget* parent)
    : TableViewCell(QString::fromLatin1(kIdentifier), Style::Default, parent),
      m_timeFrameLabel(new QLabel(contentView())), m_timeLabel(new QLabel(contentView())),
      m_stateLabel(new QLabel(contentView())),
      m_mapLocationButton(new QPushButton(QStringLiteral("位置"), contentView()))
{
    m_timeFrameLabel->setObjectName(QStringLiteral("timeFrameLabel"));
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_mapLocationButton->setObjectName(QStringLiteral("mapLocationButton"));
    m_mapLocationButton->setFixedSize(52, 30);
    // Both %1 places, text and border, are filled by the single arg call.
    m_mapLocationButton->setStyleSheet(
        QStringLiteral("color:%1;border:1px solid %1;border-radius:4px;")
            .arg(Theme::kBrand.name()));
    QFont title = m_timeFrameLabel->font();
    title.setPixelSize(Theme::kFontBody);
    m_timeFrameLabel->setFont(title);
    QPalette gray = m_timeLabel->palette();
    gray.setColor(QPalette::WindowText, Theme::kTextTertiary);
    m_timeLabel->setPalette(gray);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_timeFrameLabel);
    texts->addWidget(m_timeLabel);
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(15, 6, 12, 6);
    row->addLayout(texts, 1);
    row->addWidget(m_stateLabel);
    row->addSpacing(12);
    row->addWidget(m_mapLocationButton);
    // Connected once per cell; the callback is looked up at the click, so a reused row runs its
    // newest one, and a row without one does nothing.
    connect(m_mapLocationButton, &QPushButton::clicked, this, [this] {
        if (m_block) {
            m_block(m_status);
        }
    });
}

ParentSwipeCell* ParentSwipeCell::checkDateCellWithTableView(TableView* tableView)
{
    // The cast yields null for an empty queue or a foreign cell type, and a new row is made then.
    if (auto* cell = qobject_cast<ParentSwipeCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(kIdentifier)))) {
        return cell;
    }
    return new ParentSwipeCell;
}

// Rewrites all three labels each time, so nothing of the previous swipe stays on a reused row. A
// result of 4 blanks the time even if swing_date holds a text.
void ParentSwipeCell::setStatus(const ParentSwipeModel& status)
{
    m_status = status;
    m_timeFrameLabel->setText(status.attendance_name);
    // A missing card has no swipe time; a short time text is shown as it is.
    m_timeLabel->setText(status.attendance_result == 4
                             ? QString(QLatin1String(""))
                             : TimeTexts::stringDeleteTStringAndOnlyMinute(status.swing_date));
    m_stateLabel->setText(TimeTexts::numberStateReturnStringState(status.attendance_result));
}
