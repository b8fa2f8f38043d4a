#pragma once
// Where a type 1 calendar gets its marked days ("yyyy-MM-dd" texts). A source that returns
// std::nullopt is treated as one that does not provide marks at all.
#include <QStringList>
#include <optional>

class MonthCalendarView;

class MonthCalendarDataSource
{
public:
    virtual ~MonthCalendarDataSource() = default;
    virtual std::optional<QStringList> calendar(MonthCalendarView* calendar)
    {
        (void)calendar;
        return std::nullopt;
    }
};
