#pragma once
// The body of the two "students of one time bucket" lists, which a time-bucket preview slides
// up over itself: a header bar with the bucket's name (a tap on it asks the preview to take
// the list away), then the students twenty to a page with call and locate.
#include "attendance/StudentListTable.h"
#include "attendance/StudentPager.h"
#include "platform/ViewController.h"

#include <QLabel>

class BucketStudentListBase : public ViewController
{
    Q_OBJECT
public:
    void setClassIds(const QString& ids) { m_classIds = ids; }
    void setState(int state) { m_state = state; }
    // The bucket row's "attendance_id", sent as it came.
    void setAttendacId(const QVariant& id) { m_attendacId = id; }
    void setTimeName(const QString& name) { m_timeName = name; }
    void setCurrentDate(const QString& date) { m_currentDate = date; }

    QWidget* headerView() const { return m_headerView; }
    TableView* tableView() const { return m_tableView; }
    StudentListTable* rows() const { return m_rows; }
    StudentPager* pager() const { return m_pager; }

    // The header bar's tap.
    virtual void tapHeaderView() = 0;

protected:
    explicit BucketStudentListBase(QWidget* parent);
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void sendPage(QObject* owner, int pageIndex, ResultBlock<QVariantList> block) const = 0;

    QString m_classIds;
    int m_state = 0;
    QVariant m_attendacId;
    QString m_timeName;
    QString m_currentDate;

private:
    QWidget* m_headerView = nullptr;
    TableView* m_tableView = nullptr;
    StudentListTable* m_rows = nullptr;
    StudentPager* m_pager = nullptr;
};
