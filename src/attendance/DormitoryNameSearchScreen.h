#pragma once
// The dormitory student search by name (4/4, then the teacher's rooms 4/14): keeps the
// students living in the teacher's rooms and opens the chosen one's dormitory attendance.
#include "attendance/StudentNameSearchBase.h"

class DormitoryNameSearchScreen : public StudentNameSearchBase
{
    Q_OBJECT
public:
    explicit DormitoryNameSearchScreen(QWidget* parent = nullptr);

protected:
    void search(const QString& name, RequestSerial::Ticket ticket) override;
    QString daySegue() const override { return QStringLiteral("goDromoDetailListName"); }
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
};
