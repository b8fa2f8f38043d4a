#pragma once
// The teacher's dormitory attendance query form: date, time bucket, classes and rooms, each
// picked on its own chooser. The rooms offered are those of the chosen classes, loaded into
// the selection holder before the room chooser opens; a new class choice drops them. The
// search button hands the four back to the results screen and closes.
#include "attendance/AttendanceRequests.h"
#include "platform/TableView.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"

#include <QPushButton>
#include <QStringList>
#include <functional>
#include <optional>

class DormitoryQueryScreen : public BaseScreen,
                             protected TableViewDataSource,
                             protected TableViewDelegate
{
    Q_OBJECT
public:
    using FilterBlock =
        std::function<void(const QString& date, const TeacherSharedSelections::TimeList& buckets,
                           const TeacherSharedSelections::ClassList& classes,
                           const AttendanceRequests::RoomList& rooms)>;

    explicit DormitoryQueryScreen(QWidget* parent = nullptr);

    void setFirstInit(int firstInit) { m_firstInit = firstInit; }
    void setSaveChooseDate(const QString& date) { m_saveChooseDate = date; }
    void setSaveChooseTimeIv(const TeacherSharedSelections::TimeList& buckets)
    {
        m_saveChooseTimeIv = buckets;
    }
    void setSaveChooseGrade(const std::optional<TeacherSharedSelections::ClassList>& classes)
    {
        m_saveChooseGrade = classes;
    }
    void setSaveChooseDormi(const std::optional<AttendanceRequests::RoomList>& rooms)
    {
        m_saveChooseDormi = rooms;
    }
    void setJuageEqualGrade(bool equal) { m_juageEqualGrade = equal; }
    void returnFilterResule(FilterBlock block) { m_block = std::move(block); }

    QString saveChooseDate() const { return m_saveChooseDate; }
    TeacherSharedSelections::TimeList saveChooseTimeIv() const { return m_saveChooseTimeIv; }
    std::optional<TeacherSharedSelections::ClassList> saveChooseGrade() const
    {
        return m_saveChooseGrade;
    }
    std::optional<AttendanceRequests::RoomList> saveChooseDormi() const
    {
        return m_saveChooseDormi;
    }
    bool juageEqualGrade() const { return m_juageEqualGrade; }
    QStringList tipsArrays() const { return m_tipsArrays; }
    TableView* tableView() const { return m_tableView; }
    QPushButton* searchButton() const { return m_searchButton; }

    // The search button: hands date, buckets, classes and rooms back, then closes.
    void seacherDorBtn();
    // The room row: opens the room chooser, loading the rooms first when they are not known.
    void didDormiCell();
    // The class chooser's answer.
    void chooseGradeAnswered(const TeacherSharedSelections::ClassList& chosen);
    // True when both lists name the same classes, whatever their order.
    static bool sameClasses(const TeacherSharedSelections::ClassList& a,
                            const TeacherSharedSelections::ClassList& b);

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    void roomsLoaded(const AttendanceRequests::DormiGroupList& buildings);

    QString m_saveChooseDate;
    TeacherSharedSelections::TimeList m_saveChooseTimeIv;
    std::optional<TeacherSharedSelections::ClassList> m_saveChooseGrade;
    std::optional<AttendanceRequests::RoomList> m_saveChooseDormi;
    int m_firstInit = 0;
    bool m_juageEqualGrade = false;
    QStringList m_tipsArrays;
    FilterBlock m_block;
    TableView* m_tableView = nullptr;
    QPushButton* m_searchButton = nullptr;
};
