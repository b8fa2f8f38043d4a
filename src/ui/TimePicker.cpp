/*
 * Shows two wheels, hours 0 to 23 and minutes 0 to 59, fed from two string lists. The constructor
 * installs callbacks that read the lists and the selected indices when the wheel asks, so
 * setupDataSource can fill the lists later and then reload both columns. A user's stop arrives in
 * pickerViewDidSelectRow, which moves the index, tells the delegate and reloads that column.
 */
#include "ui/TimePicker.h"

#include "ui/WheelView.h"

TimePicker::TimePicker(QWidget* parent) : QWidget(parent)
{
    // The band lies behind the wheels, so it is made first.
    m_overLay = new QWidget(this);
    m_overLay->setObjectName(QStringLiteral("overLay"));
    m_overLay->setAttribute(Qt::WA_StyledBackground);
    m_overLay->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 128);"));
    m_pickerView = new WheelView(this);
    m_pickerView->setObjectName(QStringLiteral("pickerView"));
    m_pickerView->numberOfComponents = [] { return 2; };
    m_pickerView->numberOfRowsInComponent = [this](int component) {
        return int(component == 0 ? m_hourArr.size() : m_minuteArr.size());
    };
    m_pickerView->titleForRow = [this](int row, int component) {
        const QStringList& list = component == 0 ? m_hourArr : m_minuteArr;
        // A row outside the list gets an empty text, as before the lists are filled.
        return row >= 0 && row < list.size() ? list[row] : QString();
    };
    m_pickerView->widthForComponent = [](int) { return 60; };
    m_pickerView->rowHeightForComponent = [](int) { return kRowHeight; };
    m_pickerView->styleForRow = [this](int row, int component) {
        const int selected = component == 0 ? m_selectedHourIndex : m_selectedMinuteIndex;
        WheelView::RowStyle style;
        if (row == selected) {
            QFont big = font();
            big.setPointSize(25);
            style.font = big;
            style.color = Qt::black;
        } else {
            style.color = Qt::white;
        }
        return style;
    };
    m_pickerView->didSelectRow = [this](int row, int component) {
        pickerViewDidSelectRow(row, component);
    };
}

void TimePicker::setupDataSource()
{
    // Cleared first, so a second call refills the lists instead of appending to them.
    m_hourArr.clear();
    m_minuteArr.clear();
    for (int h = 0; h < 24; ++h)
        m_hourArr << QString::number(h);
    for (int m = 0; m < 60; ++m)
        m_minuteArr << QString::number(m);
    m_pickerView->reloadAllComponents();
}

QString TimePicker::selectedHourLbl() const
{
    return m_pickerView->textForRow(m_selectedHourIndex, 0);
}

QString TimePicker::selectedMinLbl() const
{
    return m_pickerView->textForRow(m_selectedMinuteIndex, 1);
}

void TimePicker::pickerViewDidSelectRow(int row, int component)
{
    int& selected = component == 0 ? m_selectedHourIndex : m_selectedMinuteIndex;
    if (row == selected)
        return;
    // Stored before the delegate call, because the reported texts are looked up through the
    // indices: hour row 7 with minute row 5 gives "7 : 5".
    selected = row;
    if (m_delegate)
        m_delegate->TimePicker(this,
                               QStringLiteral("%1 : %2").arg(selectedHourLbl(), selectedMinLbl()));
    // styleForRow compares rows with the stored index, so the reload lets the new row turn big and
    // black and the old one white.
    m_pickerView->reloadComponent(component);
}

void TimePicker::setupOverLay()
{
    // Our wheel draws the band itself, so its own lines are turned off.
    m_pickerView->setShowsSelectionIndicator(false);
    // This rectangle is relative to the wheel, so the wheel's position is added for the band,
    // which is 1 + 50 + 1 = 52 high.
    const QRect line = m_pickerView->selectionIndicatorRect();
    const int lineHeight = 1;
    m_overLay->setGeometry(line.x() + m_pickerView->x(), m_pickerView->y() + line.y(), line.width(),
                           lineHeight + kRowHeight + 1);
    m_overLay->lower();
}

void TimePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A height of 300 puts the wheel at y = 42. The band is measured from the wheel, so it is
    // placed afterwards.
    m_pickerView->setGeometry(0, (height() - kWheelHeight) / 2, width(), kWheelHeight);
    setupOverLay();
}
