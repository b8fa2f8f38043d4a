/*
 * Shows one swipe record and passes button presses on to its owner. A cell is taken from the
 * table's reuse pool, filled by setStatus and given a callback through returnButtonType. The
 * buttons hand that callback an action code and the record stored last, so a reused cell needs
 * both set again.
 */
#include "attendance/StudentSwipeCell.h"

#include "platform/TableView.h"
#include "ui/Theme.h"

namespace
{
// Registration, dequeuing and the constructor share this key; the cast in
// listNameCellWithTableView relies on it standing for this class only.
const QString kReuse = QStringLiteral("detailListingName");

struct StateLook {
    const char* text;
    QColor colour;
};
// The position in the array is the attendance_result: 1 is "迟到", 4 is "缺卡".
const StateLook kStates[] = {
    {"正常", QColor(86, 86, 86)},   {"迟到", QColor(218, 150, 83)}, {"早退", QColor(240, 87, 87)},
    {"请假", QColor(47, 185, 204)}, {"缺卡", QColor(102, 204, 58)},
};

QPushButton* smallButton(const QString& title, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 4px; }"
                       "QPushButton:disabled { background: rgb(200, 200, 200); }")
            .arg(Theme::kButton.name()));
    return button;
}
} // namespace

StudentSwipeCell::StudentSwipeCell(QWidget* parent)
    : TableViewCell(kReuse, Style::Default, parent), m_timeIvName(new QLabel(contentView())),
      m_timeIvNumber(new QLabel(contentView())), m_indetity(new QLabel(contentView())),
      m_positonButton(
          smallButton(QStringLiteral("定位"), QStringLiteral("positonButton"), contentView())),
      m_callButton(smallButton(QStringLiteral("电话"), QStringLiteral("callButton"), contentView()))
{
    m_timeIvName->setObjectName(QStringLiteral("TimeIvName"));
    m_timeIvNumber->setObjectName(QStringLiteral("timeIvNumber"));
    m_timeIvNumber->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                                      .arg(Theme::kTextTertiary.name())
                                      .arg(Theme::kFontDetail));
    m_indetity->setObjectName(QStringLiteral("indetity"));
    setSelectionStyle(SelectionStyle::None);
    connect(m_positonButton, &QPushButton::clicked, this, [this] {
        // A press before a callback is set does nothing.
        if (m_block) {
            m_block(0, m_status);
        }
    });
    connect(m_callButton, &QPushButton::clicked, this, [this] {
        if (m_block) {
            m_block(1, m_status);
        }
    });
}

StudentSwipeCell* StudentSwipeCell::listNameCellWithTableView(TableView* tableView)
{
    tableView->registerCell(kReuse, [] { return new StudentSwipeCell(); });
    return static_cast<StudentSwipeCell*>(tableView->dequeueReusableCell(kReuse));
}

qint64 StudentSwipeCell::terminalImei(const StudentSwipeModel& status)
{
    // With IMEI 0 and imei 123456 the result is 123456; when both are filled, IMEI wins.
    return status.IMEI != 0 ? status.IMEI : status.imei;
}

void StudentSwipeCell::setStatus(const StudentSwipeModel& status)
{
    m_status = status;
    m_timeIvName->setText(status.attendance_name);
    const int result = status.attendance_result;
    // The check keeps the index within the five entries.
    if (result >= 0 && result <= 4) {
        m_indetity->setText(QString::fromUtf8(kStates[result].text));
        m_indetity->setStyleSheet(QStringLiteral("color: %1;").arg(kStates[result].colour.name()));
    }
    // A record with neither key filled gives 0, which greys out the locate button.
    m_positonButton->setEnabled(terminalImei(status) > 9);
    // The call button needs a phone text of at least three characters.
    m_callButton->setEnabled(status.tel.size() > 2);
    QString time = status.swing_date;
    // "2000-01-02T07:41:30" becomes "2000-01-02 07:41"; result 4 shows no time at all.
    time.replace(QLatin1Char('T'), QLatin1Char(' '));
    // A time shorter than "yyyy-MM-dd HH:mm" is shown as it came.
    m_timeIvNumber->setText(result == 4 ? QString() : time.left(16));
}

void StudentSwipeCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // At width 360 the texts end at 175, where the state begins; locate spans 230 to 282 and call
    // 290 to 342.
    m_timeIvName->setGeometry(15, 6, std::max(0, w - 200), 24);
    m_timeIvNumber->setGeometry(15, h / 2, std::max(0, w - 200), 22);
    m_indetity->setGeometry(w - 185, 0, 50, h);
    m_positonButton->setGeometry(w - 130, (h - 28) / 2, 52, 28);
    m_callButton->setGeometry(w - 70, (h - 28) / 2, 52, 28);
}
