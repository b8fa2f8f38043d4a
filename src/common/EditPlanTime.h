#pragma once
// The publish time an edit of a published post starts from. A post still planned for later
// keeps its own time, so a change of its text does not send it out at once; one whose time has
// come (or whose time cannot be read) goes out now, as a new post would.
#include <QDateTime>
#include <QString>

class EditPlanTime
{
public:
    EditPlanTime() = delete;

    // stored as the service writes it ("yyyy-MM-ddTHH:mm:ss", a blank for the "T" or no
    // seconds also read); now when it is not later than now.
    static QDateTime startingTime(const QString& stored, const QDateTime& now);
};
