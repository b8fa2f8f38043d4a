#pragma once
// The body of the two attendance date choosers: a month calendar opening on the day last
// tapped in a chooser of the same kind (today at first); every tap is remembered in the
// teacher's selections at once, and "完成" hands the tapped day (or none) to the form.
#include "ui/BaseScreen.h"
#include "ui/MonthGridDelegate.h"
#include "ui/MonthGridView.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <optional>

class DateChooserBase : public BaseScreen, public MonthGridDelegate
{
    Q_OBJECT
public:
    using DateBlock = std::function<void(const std::optional<QDateTime>& date)>;

    void returnChooseDate(DateBlock block) { m_block = std::move(block); }
    MonthGridView* calendar() const { return m_calendar; }
    std::optional<QDateTime> chosenDate() const { return m_chosen; }

    void calendarSelectDate(MonthGridView* calendar, const QString& date) override;
    void navBarButtonItemAction(QObject* sender) override;

protected:
    DateChooserBase(bool daily, QWidget* parent);
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCalendar(const QDate& date);

    bool m_daily;
    QPointer<MonthGridView> m_calendar;
    std::optional<QDateTime> m_chosen;
    DateBlock m_block;
};
