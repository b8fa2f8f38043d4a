/*
 * Turns five wheels into one date and pulls the day back when the chosen month is too short. The
 * constructor fills the value lists first, as the wheel callbacks read them, then builds the views
 * and selects a start time. Each wheel repeats its list kCycles times, so a row maps to its value
 * by the remainder of the list's length. A stop on a wheel first corrects the day, then rebuilds
 * the label text and passes the parsed date to the delegate.
 */
#include "ui/LabelledDatePicker.h"

#include "ui/UiLog.h"
#include "ui/WheelView.h"

#include <QLabel>
#include <QRegularExpression>

#include <algorithm>

LabelledDatePicker::LabelledDatePicker(QWidget* parent) : QWidget(parent)
{
    createDataSource();
    createUI();
    setTime(QStringLiteral("2015-12-12 13:58:00"));
}

void LabelledDatePicker::createDataSource()
{
    for (int y = 1991; y <= 2040; ++y)
        m_yearArr << QStringLiteral("%1年").arg(y);
    // The zero padding matters beyond looks: the text built from these lists is later parsed with
    // MM, dd, HH and mm, which expect two digits.
    for (int m = 1; m <= 12; ++m)
        m_monthArr << QStringLiteral("%1月").arg(m, 2, 10, QLatin1Char('0'));
    for (int d = 1; d <= 31; ++d)
        m_bigMonthDayArr << QStringLiteral("%1日").arg(d, 2, 10, QLatin1Char('0'));
    for (int h = 0; h < 24; ++h)
        m_hourArr << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
    for (int m = 0; m < 60; ++m)
        m_minuteArr << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    m_dataSource = {m_yearArr, m_monthArr, m_bigMonthDayArr, m_hourArr, m_minuteArr};
}

void LabelledDatePicker::createUI()
{
    m_pickerView = new WheelView(this);
    m_pickerView->setObjectName(QStringLiteral("pickerView"));
    m_pickerView->numberOfComponents = [this] { return int(m_dataSource.size()); };
    m_pickerView->numberOfRowsInComponent = [this](int component) {
        return int(m_dataSource[component].size()) * kCycles;
    };
    m_pickerView->titleForRow = [this](int row, int component) {
        const QStringList& list = m_dataSource[component];
        return list[row % list.size()];
    };
    m_pickerView->didSelectRow = [this](int row, int component) {
        pickerViewDidSelectRow(row, component);
    };
    m_pickerView->reloadAllComponents();
    for (int c = 0; c < int(m_dataSource.size()); ++c)
        m_pickerView->setCyclic(c, true);

    m_timeLabel = new QLabel(QStringLiteral("请选择时间"), this);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setAlignment(Qt::AlignCenter);
    layoutViews();
}

void LabelledDatePicker::layoutViews()
{
    m_pickerView->setGeometry(5, 0, std::max(0, width() - 10), height());
    m_timeLabel->setGeometry(0, height() - 20, width(), 20);
}

void LabelledDatePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void LabelledDatePicker::setTime(const QString& time)
{
    const QStringList parts =
        time.split(QRegularExpression(QStringLiteral("[- :]")), Qt::SkipEmptyParts);
    // Five fields are enough; a sixth, the seconds, is ignored because no wheel shows it.
    if (parts.size() < 5) {
        LPLOG(lcUi) << "setTime: not a yyyy-MM-dd HH:mm:ss text:" << time;
        return;
    }
    // Index of each field in its list, clamped so that no wheel is asked for a row it lacks.
    static const int kFirst[] = {1991, 1, 1, 0, 0};
    for (int c = 0; c < 5; ++c) {
        bool ok = false;
        const int value = parts[c].toInt(&ok);
        if (!ok) {
            LPLOG(lcUi) << "setTime: not a yyyy-MM-dd HH:mm:ss text:" << time;
            return;
        }
        const int length = int(m_dataSource[c].size());
        const int index = std::clamp(value - kFirst[c], 0, length - 1);
        // Starting in the middle cycle leaves room to turn either way: 2015 is index 24 of 50
        // years, which gives row 24 + 50 * 50 = 2524.
        m_pickerView->selectRow(index + kCycles / 2 * length, c, false);
    }
}

void LabelledDatePicker::setTimeLabelHidden(bool hidden)
{
    m_timeLabel->setHidden(hidden);
    m_timeLabel->setText(QStringLiteral("我看到你咯"));
}

bool LabelledDatePicker::judgeIsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

QString LabelledDatePicker::selectedText(int component) const
{
    return m_pickerView->textForRow(m_pickerView->selectedRowInComponent(component), component);
}

// Compares the day with the length of the chosen month. Hour and minute stops return early, as
// they cannot change that length.
void LabelledDatePicker::judgeIsNeedMoveDayComponent(int row, int component)
{
    Q_UNUSED(row)
    if (component > 2)
        return;
    const int yearRow = m_pickerView->selectedRowInComponent(0);
    // Row 2524 gives 1991 + 2524 % 50 = 2015.
    const int year = 1991 + yearRow % int(m_yearArr.size());
    const int month = m_pickerView->selectedRowInComponent(1) % 12 + 1;
    const int dayRow = m_pickerView->selectedRowInComponent(2);
    const int day = dayRow % 31 + 1;
    int last = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        last = 30;
    else if (month == 2)
        last = judgeIsLeapYear(year) ? 29 : 28;
    // Going back by the excess stays within the same cycle, since last is at least 28: from day 31
    // the wheel goes back one row in April and three in February 2015.
    if (day > last)
        m_pickerView->selectRow(dayRow - (day - last), 2, true);
}

void LabelledDatePicker::pickerViewDidSelectRow(int row, int component)
{
    judgeIsNeedMoveDayComponent(row, component);
    const QString text = QStringLiteral("%1%2%3 %4:%5")
                             .arg(selectedText(0), selectedText(1), selectedText(2),
                                  selectedText(3), selectedText(4)) +
                         QStringLiteral(":00");
    m_timeLabel->setText(text);
    if (m_delegate) {
        // Swapping the unit signs makes the label text parseable: 2015年12月12日 13:58:00 becomes
        // 2015-12-12 13:58:00.
        QString plain = text;
        plain.replace(QStringLiteral("年"), QStringLiteral("-"))
            .replace(QStringLiteral("月"), QStringLiteral("-"))
            .remove(QStringLiteral("日"));
        m_delegate->LabelledDatePicker(
            this, QDateTime::fromString(plain, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
}
