#pragma once
// The teacher's school-day attendance for one day, one time bucket (or all) and the chosen
// classes: five state buttons with their totals over five pages, one per state. Several
// classes show grade groups (the state pages), one class its students with call and locate.
// The "筛选" button opens the query form, the search field the name search, and a tap on a
// page the students of a state.
#include "attendance/AttenceOneGradeView.h"
#include "attendance/AttendancePagingView.h"
#include "attendance/DailyAttenceStateResultView.h"
#include "attendance/DailyResultButton.h"
#include "net/RequestSerial.h"
#include "session/JDNetWorkRequest.h"
#include "session/TeacherPermissionAllInfo.h"
#include "ui/BaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <optional>

class DailyAttenceResultViewController : public BaseViewController
{
    Q_OBJECT
public:
    using GroupList = QList<TeacherSearchGroupModel>;
    // The query form's answer: date, classes, buckets.
    using FilterBlock =
        std::function<void(const QString& date, const TeacherPermissionAllInfo::ClassList& classes,
                           const TeacherPermissionAllInfo::TimeList& buckets)>;

    explicit DailyAttenceResultViewController(QWidget* parent = nullptr);

    // The bucket chosen by default at the time of day hhmm (e.g. 930): before the first bucket
    // has ended, all buckets; later the latest bucket that has ended; after the last one, the
    // whole day again (all buckets). One bucket is always itself.
    static TeacherPermissionAllInfo::TimeList
    defaultSelection(const TeacherPermissionAllInfo::TimeList& buckets, int hhmm);
    // Page (0 late .. 4 normal) to result code, and the count key of a class row per page.
    static int changeTureState(int page);

    QString currentDate() const { return m_currentDate; }
    TeacherPermissionAllInfo::TimeList currentTimeIv() const { return m_currentTimeIv; }
    TeacherPermissionAllInfo::ClassList saveClass() const { return m_saveClass; }
    int blockSuccess() const { return m_blockSuccess; }
    int judgeIsTureAllClass() const { return m_judgeIsTureAllClass; }
    int saveLookType() const { return m_saveLookType; }
    int judgeState() const { return m_judgeState; }
    // The page shown now (0..4).
    int currentPage() const;

    // The five state pages or one-class views of the last reply (none before it).
    DailyAttenceStateResultView* statePage(int page) const;
    AttenceOneGradeView* oneGradeView(int page) const;
    DailyResultButton* stateButton(int page) const;
    QLabel* numberLabel(int page) const;

    void requestData();
    // The pages of a several-class reply (its per-class rows) and of a one-class reply.
    void setMangyGradeScrollview(const QVariantList& rows);
    void setOneGradeScrollview(const JDNetWorkRequest::StateList& states);
    // The query form's answer, as the form's callback delivers it.
    void returnFilterResule(const QString& date, const TeacherPermissionAllInfo::ClassList& classes,
                            const TeacherPermissionAllInfo::TimeList& buckets);
    // A button's action: selects it and moves to its page.
    void selectPage(int page, bool animated);
    // After a swipe of the paging area settles.
    void scrollViewDidEndDecelerating();
    AttendancePagingView* scrollView() const { return m_scrollView; }
    void judgeGoToVC(int page);
    // A one-class row's action: 0 call, 1 locate.
    void returnAttenceOneGradeViewCellDidButton(int kind, const AttenceOneGradeStateModel& student);

    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    // A tap on the search field opens the name search.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildViews();
    void initializeDataSource();
    void requestTeacherPerssionAllGrade();
    void requestTeacherPersionAllTimeIv();
    void classesLoaded();
    void simpleInit();
    void updateShowLabel();
    void removePages();
    void refreshLableNumber();
    void layoutPages();
    QWidget* pagesHost() const { return m_scrollView->contentView(); }
    void stopRefresh();
    GroupList groupALlListState(const QVariantList& rows) const;

    QString m_currentDate;
    TeacherPermissionAllInfo::TimeList m_currentTimeIv;
    TeacherPermissionAllInfo::ClassList m_saveClass;
    int m_blockSuccess = 0;
    QVariantList m_allStudentStateListDic;
    JDNetWorkRequest::StateList m_statusArrays;
    GroupList m_origina[5];
    GroupList m_backup[5];
    int m_judgeIsTureAllClass = 0;
    int m_saveLookType = 0;
    GroupList m_tempOrginalArrays;
    std::optional<TeacherSearchGroupModel> m_tempGroupModel;
    std::optional<TeacherSearchModel> m_tempModel;
    int m_judgeState = 0;
    QStringList m_telArray;
    int m_firstInit = 0;
    // Only the reply to the latest selection may replace the pages.
    RequestSerial m_serial;

    QLabel* m_DetailLabel = nullptr;
    QLabel* m_showGradeLabel = nullptr;
    QLabel* m_inputLabel = nullptr;
    DailyResultButton* m_buttons[5] = {};
    QLabel* m_numberLabels[5] = {};
    AttendancePagingView* m_scrollView = nullptr;
    QPointer<DailyAttenceStateResultView> m_statePages[5];
    QPointer<AttenceOneGradeView> m_oneViews[5];
};
