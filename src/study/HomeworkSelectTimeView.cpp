/*
 * Lays out a date picker beneath two corner buttons and turns a press into one call of the stored
 * block. The minimum is taken once, at construction, and both the picker's callback and the
 * confirm path hold the choice to it. Clicks reach pressButton, which tells the buttons apart by
 * their "tag" property, so the values set here and tested there must agree.
 */
#include "study/HomeworkSelectTimeView.h"

#include "common/Tools.h"
#include "platform/Button.h"
#include "ui/EndlessDatePicker.h"

#include <QTime>

namespace
{
constexpr int kPickerTop = 30;
constexpr QSize kButtonSize(50, 30);

Button* cornerButton(const QString& title, int tag, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setTitle(title);
    button->setTitleColor(Qt::black);
    button->setProperty("tag", tag);
    button->resize(kButtonSize);
    return button;
}
} // namespace

HomeworkSelectTimeView::HomeworkSelectTimeView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeworkSelectTimeView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    initUserInterface();
}

void HomeworkSelectTimeView::initUserInterface()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Seconds are cut off so that the current minute can itself be chosen: built at 14:05:40, the
    // minimum is 14:05:00.
    m_minimum = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
    m_timePicker = new EndlessDatePicker(this);
    m_timePicker->setObjectName(QStringLiteral("timePicker"));
    m_timePicker->setDatePickerMode(0);
    m_timePicker->setMinimumDate(m_minimum);
    m_timePicker->setDate(m_minimum, false);
    m_timePicker->dateWithBlock([this](const QDateTime& picked) {
        // Equality is let through, so being set to the minimum does not trigger another
        // correction.
        if (picked.isValid() && picked < m_minimum) {
            m_timePicker->setDate(m_minimum, true);
        }
    });
    m_cancelButton = cornerButton(QStringLiteral("取消"), 10, this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_confirmButton = cornerButton(QStringLiteral("确定"), 11, this);
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    for (Button* button : {m_cancelButton, m_confirmButton}) {
        connect(button, &Button::clicked, this, [this, button] { pressButton(button); });
    }
}

QDateTime HomeworkSelectTimeView::chosenTime() const
{
    const QDateTime picked = m_timePicker->date();
    // Checked again here, so the reported time does not depend on the picker having already moved
    // back from an earlier one.
    return picked.isValid() && picked >= m_minimum ? picked : m_minimum;
}

void HomeworkSelectTimeView::pressButton(QObject* sender)
{
    // Without a block a press does nothing. A sender that has no tag reads as 0 and matches
    // neither branch.
    if (!m_timeButtonBlock || !sender) {
        return;
    }
    const int tag = sender->property("tag").toInt();
    if (tag == 10) {
        m_timeButtonBlock(false, QString());
    } else if (tag == 11) {
        m_timeButtonBlock(true, Tools::formatDateToTimeString(chosenTime()));
    }
}

void HomeworkSelectTimeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_cancelButton->move(0, 0);
    m_confirmButton->move(width() - kButtonSize.width(), 0);
    // The height is held at zero when the view is shorter than the button strip.
    m_timePicker->setGeometry(0, kPickerTop, width(), std::max(0, height() - kPickerTop));
}
