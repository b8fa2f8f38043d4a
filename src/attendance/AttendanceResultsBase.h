#pragma once
// What the daily and the dormitory results screens share: the search field and the lines
// naming the day, bucket and chosen units; five state buttons with their totals over a paging
// area of five pages; the class and bucket loaders; the numbered result requests; the
// one-unit pages with call and locate; and the opening of the query form, the name search and
// the drill-down lists. The screens above it name their requests, texts and segues.
#include "attendance/AttendancePagingView.h"
#include "attendance/AttendanceRequests.h"
#include "attendance/DailyResultButton.h"
#include "attendance/UnitStatePageView.h"
#include "net/RequestSerial.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"

#include <QLabel>
#include <QPointer>
#include <array>
#include <optional>

class AttendanceResultsBase : public BaseScreen
{
    Q_OBJECT
public:
    // The bucket chosen by default at the time of day hhmm (e.g. 930): before the first bucket
    // has ended, all buckets; later the latest bucket that has ended; after the last one, the
    // whole day again (all buckets). One bucket is always itself.
    static TeacherSharedSelections::TimeList
    defaultSelection(const TeacherSharedSelections::TimeList& buckets, int hhmm);
    // Page (0 late .. 4 normal) to result code, and the count key of a unit row per page.
    static int resultCodeOfPage(int page);

    QString currentDate() const { return m_currentDate; }
    TeacherSharedSelections::TimeList currentTimeIv() const { return m_currentTimeIv; }
    TeacherSharedSelections::ClassList saveClass() const { return m_saveClass; }
    int blockSuccess() const { return m_blockSuccess; }
    int isAllClasses() const { return m_isAllClasses; }
    int saveLookType() const { return m_saveLookType; }
    int judgeState() const { return m_judgeState; }
    // The page shown now (0..4).
    int currentPage() const;

    // The five one-unit views of the last one-unit reply (none before it).
    UnitStatePageView* oneGradeView(int page) const;
    DailyResultButton* stateButton(int page) const;
    QLabel* numberLabel(int page) const;
    AttendancePagingView* scrollView() const { return m_scrollView; }

    void requestData();
    // The pages of a several-unit reply (its per-unit rows) and of a one-unit reply.
    virtual void setMangyGradeScrollview(const QVariantList& rows) = 0;
    void setOneGradeScrollview(const AttendanceRequests::StateList& states);
    // A button's action: selects it and moves to its page.
    void selectPage(int page, bool animated);
    // After a swipe of the paging area settles.
    void scrollViewDidEndDecelerating();
    void judgeGoToVC(int page);
    // A one-unit row's action: 0 call, 1 locate.
    void returnUnitStatePageCellDidButton(int kind, const UnitStudentSwipeModel& student);

    void navBarButtonItemAction(QObject* sender) override;

protected:
    // What differs between the screens beyond their hooks.
    struct Setup {
        QString searchLabelName; // the search field's object name
        QString unitsLabelName;  // the object name of the line naming the chosen units
        int tipsType = 0;        // the notice count cleared on opening
        int bucketType = 0;      // the kind of time buckets asked for
        bool bucketsFirst = false;
        // The default bucket goes into the day's line as soon as it is chosen.
        bool showBucketWhenChosen = false;
        QString filterSegue;
        QString detailListingSegue;
        QString singleBucketSegue;
        QString nameSearchSegue;
    };

    explicit AttendanceResultsBase(Setup setup, QWidget* parent);

    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    // A tap on the search field opens the name search.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The buckets already held for this screen's kind, if any.
    virtual std::optional<TeacherSharedSelections::TimeList> heldBuckets() const = 0;
    // After the classes came from the service (not from the holder).
    virtual void classesFetched() {}
    // The line naming the chosen units.
    virtual QString unitsText() const = 0;
    // Sends the result request for the current choice; one or many answers it.
    virtual void sendResultRequest(AttendanceRequests::StateBlock one,
                                   AttendanceRequests::ListBlock many,
                                   AttendanceRequests::FailureBlock failed) = 0;
    // Hands the query form its values and callback; false when next is not the form.
    virtual bool prepareFilter(StoryboardSegue& segue) = 0;
    // Hands a drill-down list what it was opened on.
    virtual void prepareDrillDown(ViewController* next) = 0;
    // Just before a drill-down list opens.
    virtual void willOpenList() {}

    // Sets the query form's answer and asks again.
    void applyFilter(const QString& date, const TeacherSharedSelections::ClassList& classes,
                     const TeacherSharedSelections::TimeList& buckets);
    // Clears the pages for a several-unit reply and splits its rows by state: a unit goes onto
    // every page whose count it has.
    std::array<QVariantList, 5> beginManyUnits(const QVariantList& rows);
    QWidget* pagesHost() const { return m_scrollView->contentView(); }
    QLabel* unitsLabel() const { return m_unitsLabel; }
    static QString statePageName(int page);
    void layoutPages();

    QString m_currentDate;
    TeacherSharedSelections::TimeList m_currentTimeIv;
    TeacherSharedSelections::ClassList m_saveClass;
    int m_saveLookType = 0;
    int m_judgeState = 0;
    int m_firstInit = 0;
    QLabel* m_numberLabels[5] = {};
    QPointer<RefreshTablePage> m_statePages[5];

private:
    void buildViews();
    void initializeDataSource();
    void requestTeacherPermissionAllGrade();
    void requestTeacherPersionAllTimeIv();
    void classesLoaded(bool fetched);
    // One of the two loaders is done; the data request goes out once both are.
    void loaderFinished();
    void simpleInit();
    void updateShowLabel();
    void removePages();
    void stopRefresh();

    enum class Load { Pending, Done, Failed };

    const Setup m_setup;
    int m_blockSuccess = 0;
    Load m_classesLoad = Load::Pending;
    Load m_bucketsLoad = Load::Pending;
    // Set while a query retries failed loaders, which then leave sending to the query.
    bool m_retrying = false;
    QVariantList m_allStudentStateListDic;
    AttendanceRequests::StateList m_statusArrays;
    int m_isAllClasses = 0;
    // Only the reply to the latest selection may replace the pages.
    RequestSerial m_serial;

    QLabel* m_DetailLabel = nullptr;
    QLabel* m_unitsLabel = nullptr;
    QLabel* m_searchLabel = nullptr;
    DailyResultButton* m_buttons[5] = {};
    AttendancePagingView* m_scrollView = nullptr;
    QPointer<UnitStatePageView> m_oneViews[5];
};
