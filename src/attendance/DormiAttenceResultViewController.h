#pragma once
// The teacher's dormitory attendance for one day, one dormitory time bucket (or all) and the
// chosen classes and rooms: five state buttons with their totals over five pages, one per
// state. Several rooms (or several classes and no room) show rooms grouped by building; one
// room, or one class and no room, shows its students with call and locate. The "筛选" button
// opens the dormitory query form, the search field the dormitory name search, and a tap on a
// page the students of a state.
#include "attendance/AttenceOneGradeView.h"
#include "attendance/AttendancePagingView.h"
#include "attendance/DailyResultButton.h"
#include "attendance/DorimiAttenceStateResultView.h"
#include "net/RequestSerial.h"
#include "session/JDNetWorkRequest.h"
#include "session/TeacherPermissionAllInfo.h"
#include "ui/BaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <optional>

class DormiAttenceResultViewController : public BaseViewController
{
    Q_OBJECT
public:
    using GroupList = QList<TeacherSearchDormiGroupModel>;

    explicit DormiAttenceResultViewController(QWidget* parent = nullptr);

    QString currentDate() const { return m_currentDate; }
    TeacherPermissionAllInfo::TimeList currentTimeIv() const { return m_currentTimeIv; }
    TeacherPermissionAllInfo::ClassList saveClass() const { return m_saveClass; }
    std::optional<JDNetWorkRequest::RoomList> saveDormi() const { return m_saveDormi; }
    int blockSuccess() const { return m_blockSuccess; }
    int saveLookType() const { return m_saveLookType; }
    int judgeState() const { return m_judgeState; }

    DorimiAttenceStateResultView* statePage(int page) const;
    AttenceOneGradeView* oneGradeView(int page) const;
    DailyResultButton* stateButton(int page) const;
    QLabel* numberLabel(int page) const;
    AttendancePagingView* scrollView() const { return m_scrollView; }

    void requestData();
    void setMangyGradeScrollview(const QVariantList& rows);
    void setOneGradeScrollview(const JDNetWorkRequest::StateList& states);
    // The query form's answer, in the form's order.
    void returnFilterResule(const QString& date, const TeacherPermissionAllInfo::TimeList& buckets,
                            const TeacherPermissionAllInfo::ClassList& classes,
                            const JDNetWorkRequest::RoomList& rooms);
    void selectPage(int page, bool animated);
    void scrollViewDidEndDecelerating();
    void judgeGoToVC(int page);
    void returnAttenceOneGradeViewCellDidButton(int kind, const AttenceOneGradeStateModel& student);
    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildViews();
    void initializeDataSource();
    void requestTeacherPersionAllTimeIv();
    void requestTeacherPerssionAllGrade();
    void classesLoaded(bool showClasses);
    void simpleInit();
    void updateLabel();
    void removePages();
    void refreshLableNumber();
    void layoutPages();
    QWidget* pagesHost() const { return m_scrollView->contentView(); }
    void stopView();
    GroupList groupALlListState(const QVariantList& rows) const;
    QString classesText() const;

    QString m_currentDate;
    TeacherPermissionAllInfo::TimeList m_currentTimeIv;
    TeacherPermissionAllInfo::ClassList m_saveClass;
    // Not set until the first query; then the form's rooms, possibly none.
    std::optional<JDNetWorkRequest::RoomList> m_saveDormi;
    int m_blockSuccess = 0;
    QVariantList m_allStudentStateListDic;
    JDNetWorkRequest::StateList m_statusArrays;
    GroupList m_origina[5];
    GroupList m_backup[5];
    int m_judgeIsTureAllClass = 0;
    int m_saveLookType = 0;
    GroupList m_tempOrginalArrays;
    std::optional<TeacherSearchDormiGroupModel> m_tempGroupModel;
    std::optional<TeacherSearchDormiModel> m_tempModel;
    int m_judgeState = 0;
    QStringList m_telArray;
    int m_firstInit = 0;
    // Only the reply to the latest selection may replace the pages.
    RequestSerial m_serial;

    QLabel* m_DetailLabel = nullptr;
    QLabel* m_dormiOrGradeLabel = nullptr;
    QLabel* m_searchLabel = nullptr;
    DailyResultButton* m_buttons[5] = {};
    QLabel* m_numberLabels[5] = {};
    AttendancePagingView* m_scrollView = nullptr;
    QPointer<DorimiAttenceStateResultView> m_statePages[5];
    QPointer<AttenceOneGradeView> m_oneViews[5];
};
