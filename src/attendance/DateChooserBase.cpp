#include "attendance/DateChooserBase.h"

#include "platform/NavigationController.h"
#include "session/TeacherPermissionAllInfo.h"

#include <QResizeEvent>

DateChooserBase::DateChooserBase(bool daily, QWidget* parent)
    : BaseViewController(parent), m_daily(daily)
{
}

void DateChooserBase::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(m_daily ? QStringLiteral("日常考勤") : QStringLiteral("宿舍考勤"));
    setRightItemTitle(QStringLiteral("完成"));
    m_calendar = new MyCalendarItem(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setDelegate(this);
    const auto& info = TeacherPermissionAllInfo::shareInstance();
    const auto remembered = m_daily ? info.dailyCurrentDate() : info.dormiCurrentDate();
    m_calendar->setDate(remembered ? remembered->date() : QDate::currentDate());
    m_calendar->setGeometry(0, 0, width(), height() - height() / 5);
    m_calendar->show();
}

void DateChooserBase::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    if (m_calendar) {
        m_calendar->setGeometry(0, 0, width(), height() - height() / 5);
    }
}

void DateChooserBase::calendarSelectDate(MyCalendarItem*, const QString& date)
{
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) {
        return;
    }
    m_chosen = QDateTime(day, QTime(0, 0));
    auto& info = TeacherPermissionAllInfo::shareInstance();
    if (m_daily) {
        info.setDailyCurrentDate(m_chosen);
    } else {
        info.setDormiCurrentDate(m_chosen);
    }
}

void DateChooserBase::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        if (m_block) {
            m_block(m_chosen);
        }
        if (NavigationController* nav = navigationController()) {
            nav->popViewController(true);
        }
        return;
    }
    BaseViewController::navBarButtonItemAction(sender);
}
