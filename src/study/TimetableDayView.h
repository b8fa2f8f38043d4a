#pragma once
// One day of a timetable as a column of numbered periods (at least twelve), each lesson's
// subject beside its period's badge; "当日无课程表" for a day without lessons.
#include "study/TimetableModel.h"

#include <QScrollArea>
#include <QVariantList>

class TimetableDayView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinimumPeriods = 12;
    static constexpr int kRowStep = 45;

    explicit TimetableDayView(QWidget* parent = nullptr);

    // The day's lessons; an empty list shows the no-lesson text.
    void setDataSource(const QList<TimetableModel>& lessons);
    QList<TimetableModel> dataSource() const { return m_dataSource; }
    QScrollArea* scrollView() const { return m_scrollView; }
    // The drawn content (badges, names or the no-lesson label).
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initUserInterface();

    QList<TimetableModel> m_dataSource;
    QScrollArea* m_scrollView;
    QWidget* m_content = nullptr;
};
