#pragma once
// One student's dormitory swipes of a day, opened from the dormitory name search.
#include "attendance/StudentDayBase.h"

#include <QVariantList>

class DormitoryStudentDayScreen : public StudentDayBase
{
    Q_OBJECT
public:
    explicit DormitoryStudentDayScreen(QWidget* parent = nullptr);
    // A list whose first element is the chosen search result.
    void setPermissionsResults(const QVariantList& results) { m_permissionsResults = results; }
    QLabel* dateLabel() const { return m_dateLabel; }
    QLabel* nameLabel() const { return m_nameLabel; }

protected:
    void viewDidLoad() override;
    QVariant studentId() const override;
    void addContextKeys(QVariantMap& context) const override;
    void showDay(const QString& day) override;

private:
    QVariantList m_permissionsResults;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
};
