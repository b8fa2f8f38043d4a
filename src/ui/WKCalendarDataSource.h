#pragma once
// Where a type 1 calendar gets its marked days ("yyyy-MM-dd" texts). A source that returns
// std::nullopt is treated as one that does not provide marks at all.
#include <QStringList>
#include <optional>

class WKCalendar;

class WKCalendarDataSource
{
public:
    virtual ~WKCalendarDataSource() = default;
    virtual std::optional<QStringList> calendar(WKCalendar* calendar)
    {
        (void)calendar;
        return std::nullopt;
    }
};
