#pragma once
// The body of the two time-bucket previews: with all buckets chosen, the buckets in which the
// tapped unit had students of the state, one row per bucket as its reply arrives; a tapped
// bucket slides its students' list up over the preview.
#include "attendance/BucketStudentListBase.h"
#include "platform/TableView.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"

#include <QLabel>
#include <QPointer>
#include <QVariantList>

class BucketPreviewBase : public BaseScreen,
                          protected TableViewDataSource,
                          protected TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kSlideMs = 350;

    QLabel* gradeNameLabel() const { return m_gradeNameLabel; }
    TableView* tableView() const { return m_tableView; }
    QVariantList allTimeIv() const { return m_allTimeIv; }
    QString classIds() const { return m_classIds; }
    // The list slid up over the preview, or none.
    BucketStudentListBase* studentList() const { return m_child; }
    // Slides the bucket's list down and removes it.
    void removeView();

protected:
    explicit BucketPreviewBase(QWidget* parent);
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

    // Forms the ids and the label.
    virtual void initializeDataSource() = 0;
    virtual TeacherSharedSelections::TimeList buckets() const = 0;
    // Asks for the first rows of one bucket (4/8 or 4/12, three rows).
    virtual void sendBucketRequest(const QVariant& attendanceId,
                                   ResultBlock<QVariantList> block) = 0;
    // A new list of one bucket's students, given what the row says.
    virtual BucketStudentListBase* makeStudentList(const QVariantMap& row) = 0;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    QString m_classIds;

private:
    void sendRequests();

    QLabel* m_gradeNameLabel = nullptr;
    TableView* m_tableView = nullptr;
    QVariantList m_allTimeIv;
    QPointer<BucketStudentListBase> m_child;
};
