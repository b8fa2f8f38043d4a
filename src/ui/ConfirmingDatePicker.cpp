/*
 * Lets the user turn wheels to a time, a date or both, and reports the result as text through the
 * delegate. Setting the mode builds everything, so the widget needs its size beforehand and there
 * are no wheels until then. The wheels pull their row counts and titles from callbacks that map a
 * component to a unit by mode. The recorded year and month rows set the length of the day cycle,
 * while the reported text is read back from the wheels' titles.
 */
#include "ui/ConfirmingDatePicker.h"

#include "platform/Button.h"
#include "ui/WheelView.h"

#include <QDateTime>

#include <algorithm>

ConfirmingDatePicker::ConfirmingDatePicker(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void ConfirmingDatePicker::setDatePickerMode(int mode)
{
    m_datePickerMode = mode;
    initUserface();
}

int ConfirmingDatePicker::wheelCount() const
{
    // Any mode other than 0 and 1 gets the five date and time wheels.
    return m_datePickerMode == 0 || m_datePickerMode == 1 ? 3 : 5;
}

ConfirmingDatePicker::Wheel ConfirmingDatePicker::wheelOf(int component) const
{
    // Mode 0 skips the three date units, so component 0 is Hour and component 2 is Second. The
    // other modes count from Year, and the clamp keeps a component outside the range on an
    // existing unit.
    if (m_datePickerMode == 0)
        return static_cast<Wheel>(std::clamp(component, 0, 2) + 3);
    return static_cast<Wheel>(std::clamp(component, 0, 4));
}

const QStringList& ConfirmingDatePicker::listOf(Wheel wheel) const
{
    switch (wheel) {
    case Wheel::Year:
        return m_yearArray;
    case Wheel::Month:
        return m_monthArray;
    case Wheel::Day:
        return m_DaysArray;
    case Wheel::Hour:
        return m_hoursArray;
    case Wheel::Minute:
        return m_minutesArray;
    case Wheel::Second:
        break;
    }
    return m_secondsArray;
}

int ConfirmingDatePicker::daysOfShownMonth() const
{
    // Month rows repeat every 12, so row 1202 gives 1202 % 12 + 1 = 3, March. Year rows do not
    // repeat and are clamped: row 54 is 2024, a leap year, which gives February 29 days.
    const int month = m_selectedMonthRow % 12 + 1;
    const int year = kFirstYear + std::clamp(m_selectedYearRow, 0, kLastYear - kFirstYear);
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default:
        return 30;
    }
}

void ConfirmingDatePicker::initUserface()
{
    // Each mode change starts over: the old wheels and buttons go first, and the pointers are set
    // again below. On the first call they are null, which delete accepts.
    delete m_customPicker;
    delete m_cancelButton;
    delete m_okButton;
    m_yearArray.clear();
    m_monthArray.clear();
    m_DaysArray.clear();
    m_hoursArray.clear();
    m_minutesArray.clear();
    m_secondsArray.clear();
    for (int y = kFirstYear; y <= kLastYear; ++y)
        m_yearArray << QStringLiteral("%1年").arg(y);
    for (int m = 1; m <= 12; ++m)
        m_monthArray << QStringLiteral("%1月").arg(m);
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // The list holds all 31 days; the title callback limits the cycle to the length of the shown
    // month.
    for (int d = 1; d <= 31; ++d)
        m_DaysArray << two(d) + QStringLiteral("日");
    for (int h = 0; h < 24; ++h)
        m_hoursArray << two(h) + QStringLiteral("时");
    for (int m = 0; m < 60; ++m) {
        m_minutesArray << two(m) + QStringLiteral("分");
        m_secondsArray << two(m) + QStringLiteral("秒");
    }

    const int w = width();
    const int h = height();
    const int t = h / 3;
    m_customPicker = new WheelView(this);
    m_customPicker->setObjectName(QStringLiteral("customPicker"));
    m_customPicker->setGeometry(0, 0, w, 2 * t);
    m_customPicker->numberOfComponents = [this] { return wheelCount(); };
    // Years have one row per list entry, 81 in all. The other wheels offer 16384 rows that repeat
    // their list, so they seem to turn without end.
    m_customPicker->numberOfRowsInComponent = [this](int component) {
        return wheelOf(component) == Wheel::Year ? int(m_yearArray.size()) : kCyclicRows;
    };
    m_customPicker->titleForRow = [this](int row, int component) {
        const Wheel wheel = wheelOf(component);
        const QStringList& list = listOf(wheel);
        // For days the cycle is the month's length, not the list's, so in a month of 30 days the
        // row after "30日" is "01日".
        const int length = wheel == Wheel::Day ? daysOfShownMonth() : int(list.size());
        return list[row % length];
    };
    m_customPicker->rowHeightForComponent = [this](int) { return int(height() / 5.5); };
    m_customPicker->widthForComponent = [this, w](int) {
        return wheelCount() == 5 ? w / 5 : w / 3;
    };
    QFont rowFont = font();
    rowFont.setPointSize(18);
    m_customPicker->setFont(rowFont);
    m_customPicker->didSelectRow = [this](int row, int component) {
        pickerViewDidSelectRow(row, component);
    };
    m_customPicker->show();

    const auto makeButton = [this, w, t](const QString& title, int x, int tag) {
        auto* button = new Button(this);
        button->setTitle(title);
        button->setTitleColor(Qt::white);
        button->setProperty("tag", tag);
        QFont f = button->font();
        f.setPointSize(18);
        button->setFont(f);
        button->setAttribute(Qt::WA_StyledBackground);
        button->setStyleSheet(
            QStringLiteral("background-color: rgb(47, 186, 204); border-radius: 10px;"));
        // Buttons at most 30 high are centred in the lowest third. At height 240, t is 80 and y is
        // 160 + 25 = 185; if the third is 30 or less, the button fills it from the top.
        const int y = t > 30 ? 2 * t + (t - 30) / 2 : 2 * t;
        button->setGeometry(x, y, w / 3 - 40, std::min(t, 30));
        connect(button, &QAbstractButton::clicked, this, [this, button] { pressButton(button); });
        button->show();
        return button;
    };
    m_cancelButton = makeButton(QStringLiteral("取消"), 20, kCancelTag);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Each button sits in an outer third with 20 free on both sides: at width 300 they span 20 to
    // 80 and 220 to 280.
    m_okButton = makeButton(QStringLiteral("确定"), 2 * w / 3 + 20, kCancelTag + 1);
    m_okButton->setObjectName(QStringLiteral("okButton"));

    // Start at now; the year wheel has no row outside its list, so a year past either end
    // starts at that end.
    const QDateTime now = QDateTime::currentDateTime();
    const int yearIndex =
        std::clamp(now.date().year() - kFirstYear, 0, int(m_yearArray.size()) - 1);
    const int monthIndex = now.date().month() - 1;
    m_currentMonthString = QStringLiteral("%1月").arg(now.date().month());
    m_selectedYearRow = yearIndex;
    // The offset is a multiple of 12, so it leaves the month unchanged while giving the wheel rows
    // to turn back through.
    m_selectedMonthRow = monthIndex + 1200;
    m_customPicker->reloadAllComponents();
    // The year and month rows must be set before this, as the offset is 100 cycles of the current
    // month's length. For the 15th of a 30-day month the row is 14 + 3000 = 3014, and 3014 % 30 is
    // 14 again.
    const int dayRow = now.date().day() - 1 + 100 * daysOfShownMonth();
    m_selectedDayRow = dayRow;
    // 2400 and 6000 are 100 full cycles of 24 and 60, so the remainder is still the current hour,
    // minute or second.
    const int hourRow = now.time().hour() + 2400;
    const int minuteRow = now.time().minute() + 6000;
    const int secondRow = now.time().second() + 6000;
    if (m_datePickerMode == 0) {
        m_customPicker->selectRow(hourRow, 0, true);
        m_customPicker->selectRow(minuteRow, 1, true);
        m_customPicker->selectRow(secondRow, 2, true);
    } else {
        m_customPicker->selectRow(yearIndex, 0, true);
        m_customPicker->selectRow(m_selectedMonthRow, 1, true);
        m_customPicker->selectRow(dayRow, 2, true);
        m_customPicker->selectRow(hourRow, 3, true);
        m_customPicker->selectRow(minuteRow, 4, true);
    }
}

void ConfirmingDatePicker::pickerViewDidSelectRow(int row, int component)
{
    // Time wheels have fixed titles and are read when a button is pressed, so no row needs
    // recording.
    if (m_datePickerMode == 0)
        return;
    switch (wheelOf(component)) {
    case Wheel::Year:
        m_selectedYearRow = row;
        break;
    case Wheel::Month:
        m_selectedMonthRow = row;
        break;
    case Wheel::Day:
        m_selectedDayRow = row;
        break;
    default:
        return;
    }
    // The day titles depend on the year and month rows, so the wheels are reloaded once the new
    // row is stored.
    m_customPicker->reloadAllComponents();
}

QString ConfirmingDatePicker::selectedText(int component) const
{
    // Reading the title rather than working from the row number makes the result match what the
    // wheel shows.
    return makeString(
        m_customPicker->textForRow(m_customPicker->selectedRowInComponent(component), component));
}

QString ConfirmingDatePicker::makeString(const QVariant& text)
{
    if (text.typeId() != QMetaType::QString)
        return QStringLiteral("");
    QString s = text.toString();
    // The last character is the unit, so "2024年" becomes "2024" and "05时" becomes "05". Months
    // carry no leading zero in their list, which is why a single digit is padded here.
    s.chop(1);
    return s.size() == 1 ? QStringLiteral("0") + s : s;
}

void ConfirmingDatePicker::pressButton(QAbstractButton* button)
{
    if (!m_customPicker)
        return; // no mode set yet: there are no wheels to read
    QString text;
    // Mode 2 gives a text such as "2024-03-05 09:07"; a mode without a case leaves the text null.
    switch (m_datePickerMode) {
    case 0:
        text = QStringLiteral("%1:%2:%3").arg(selectedText(0), selectedText(1), selectedText(2));
        break;
    case 1:
        text = QStringLiteral("%1-%2-%3").arg(selectedText(0), selectedText(1), selectedText(2));
        break;
    case 2:
        text = QStringLiteral("%1-%2-%3 %4:%5")
                   .arg(selectedText(0), selectedText(1), selectedText(2), selectedText(3),
                        selectedText(4));
        break;
    default:
        break;
    }
    // Both buttons report, and cancelling carries the wheels' text as well, so the delegate has to
    // look at the flag.
    if (m_delegate)
        m_delegate->ConfirmingDatePicker(this, button == m_okButton, text);
}
