#pragma once
// A row of the watch reminders: the reminder's date and time on a front that swipes left over
// an edit and a delete button.
#include "ui/SwipeActionCell.h"

class QLabel;

class WatchReminderCell : public SwipeActionCell
{
    Q_OBJECT
public:
    explicit WatchReminderCell(const QString& reuseIdentifier = QStringLiteral("cell"));
    QLabel* alertLbl() const { return m_alertLbl; }

protected:
    void layoutFront(int w, int h) override;

private:
    QLabel* m_alertLbl;
};
