#pragma once
// The results of one exam as a seven-column table: one class's (a row per student and subject;
// a row opens that student's results) or one student's (a row per subject and the total).
// Every chart button opens the trend chart of the score history behind its row.
#include "platform/TableView.h"
#include "study/StudentExamDetailModel.h"
#include "study/StudentGradeDetail.h"
#include "study/TeacherGradeStatistics.h"
#include "ui/BaseScreen.h"

#include <QLabel>
#include <optional>

class Button;
class ListScreenKit;

class ExamResultsTableScreen : public BaseScreen,
                               private TableViewDataSource,
                               private TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int detailType READ detailType WRITE setDetailType)
public:
    static constexpr int kTotalRowTag = 1000;

    explicit ExamResultsTableScreen(QWidget* parent = nullptr);

    int detailType() const { return m_detailType; }
    void setDetailType(int type) { m_detailType = type; }
    void setTeacherGreadeStatistics(const TeacherGradeStatistics& s) { m_statistics = s; }
    void setSelectedGradeDetail(const StudentGradeDetail& d) { m_selectedGradeDetail = d; }
    void setStatisticsType(int type) { m_statisticsType = type; }
    QVariant examID() const { return m_examID; }
    void setExamID(const QVariant& id) { m_examID = id; }
    QString examName() const { return m_examName; }
    void setExamName(const QString& name) { m_examName = name; }

    void requestData();
    // The chart button of a row (its tag: the row, or kTotalRowTag for the total row).
    void chartBtnClicked(int tag);
    // The middle row of the student form shows the name.
    bool judgeWhetherShowName(int row) const;

    TableView* tableView() const;
    QLabel* examNameLbl() const { return m_examNameLbl; }
    QList<StudentGradeDetail> classRows() const { return m_classRows; }
    QList<StudentExamDetailModel> studentRows() const { return m_studentRows; }

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void askHistory(const QVariant& uid, const QVariant& studyId, bool totalScores);

    int m_detailType = 0;
    TeacherGradeStatistics m_statistics;
    std::optional<StudentGradeDetail> m_selectedGradeDetail;
    int m_statisticsType = 0;
    QVariant m_examID;
    QString m_examName;
    QList<StudentGradeDetail> m_classRows;
    QList<StudentExamDetailModel> m_studentRows;
    StudentExamDetailModelList m_modelList;
    QLabel* m_examNameLbl = nullptr;
    ListScreenKit* m_kit = nullptr;
    QString m_chartText;
};
