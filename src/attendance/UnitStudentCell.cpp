/*
 * Draws one student with a name, a swipe time and two action buttons. A cell is taken from the
 * table's reuse pool or newly built, and setState then fills it and decides which buttons can be
 * pressed. Presses go to the block together with the stored student.
 */
#include "attendance/UnitStudentCell.h"

#include "common/TimeTexts.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{

QPushButton* actionButton(const QString& title, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFixedSize(56, 30);
    // Both colours are filled in by one arg call, %1 for the normal look and %2 for the disabled
    // one, so setEnabled alone changes the appearance.
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:1px solid %1;"
                                         "border-radius:4px;}"
                                         "QPushButton:disabled{color:%2;border-color:%2;}")
                              .arg(Theme::kBrand.name(), Theme::kPlaceholder.name()));
    return button;
}

} // namespace

UnitStudentCell::UnitStudentCell(QWidget* parent)
    : TableViewCell(QString::fromLatin1(kIdentifier), Style::Default, parent),
      m_nameLabel(new QLabel(contentView())), m_timeLabel(new QLabel(contentView())),
      m_positionBtn(
          actionButton(QStringLiteral("定位"), QStringLiteral("positionBtn"), contentView())),
      m_callBtn(actionButton(QStringLiteral("电话"), QStringLiteral("callBtn"), contentView()))
{
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    QFont nameFont = m_nameLabel->font();
    nameFont.setPixelSize(Theme::kFontBody);
    m_nameLabel->setFont(nameFont);
    QPalette pal = m_timeLabel->palette();
    pal.setColor(QPalette::WindowText, Theme::kTextTertiary);
    m_timeLabel->setPalette(pal);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_nameLabel);
    texts->addWidget(m_timeLabel);
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(15, 6, 12, 6);
    // The stretch gives all spare width to the texts and keeps the buttons at the right edge.
    row->addLayout(texts, 1);
    row->addWidget(m_positionBtn);
    row->addSpacing(8);
    row->addWidget(m_callBtn);
    // m_state is read at the time of the click, so a reused cell reports the student it shows now,
    // not the one it was built for.
    connect(m_positionBtn, &QPushButton::clicked, this, [this] {
        if (m_block) {
            m_block(0, m_state);
        }
    });
    connect(m_callBtn, &QPushButton::clicked, this, [this] {
        if (m_block) {
            m_block(1, m_state);
        }
    });
}

UnitStudentCell* UnitStudentCell::tableViewCell(TableView* tableView)
{
    if (auto* cell = qobject_cast<UnitStudentCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(kIdentifier)))) {
        return cell;
    }
    return new UnitStudentCell;
}

void UnitStudentCell::setState(const UnitStudentSwipeModel& state)
{
    m_state = state;
    // Both limits are exclusive: an IMEI of 9 leaves the button disabled and 10 enables it, and a
    // tel of size 2 is disabled while 3 is enabled. Both are set on each call, so nothing lingers
    // from the previous student.
    m_positionBtn->setEnabled(state.IMEI > 9);
    m_callBtn->setEnabled(state.tel.size() > 2);
    m_nameLabel->setText(state.real_name);
    // A short or missing time is shown as it is.
    m_timeLabel->setText(TimeTexts::stringDeleteTStringAndOnlyMinute(state.swing_date));
}
