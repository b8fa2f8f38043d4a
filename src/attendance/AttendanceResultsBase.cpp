/*
 * Drives an attendance results screen: two loads, one for classes and one for time buckets, must
 * both succeed before a result request goes out. Each success raises m_blockSuccess, and at 2
 * requestData clears the old pages and sends the request through a subclass hook, with a ticket
 * that lets late replies be dropped. A one-unit reply becomes five pages here, while a
 * several-unit reply goes to the subclass. The query form feeds its answer back through
 * applyFilter, which also revives failed loads. Taps and swipes both go through selectPage, so the
 * selected button and the visible page stay in step.
 */
#include "attendance/AttendanceResultsBase.h"

#include "attendance/AttendanceLog.h"
#include "attendance/AttendanceLook.h"
#include "common/TimeTexts.h"
#include "common/Tools.h"
#include "platform/NavigationController.h"
#include "session/SelectionMarks.h"
#include "session/TeacherSelectionRequests.h"
#include "session/UnreadClearRequests.h"
#include "ui/MapLocationEntry.h"
#include "ui/PhoneNumberCall.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace
{

// Per page: the state's name, the count key of a class row and the result code.
struct PageInfo {
    // Holds UTF-8 text and is decoded with fromUtf8, unlike the keys and object names, which are
    // plain ASCII.
    const char* title;
    const char* countKey;
    // Not the page index: page 0 carries code 1 and page 4 carries code 0. It is matched against
    // the state of a reply group, picks the colour of the figure and becomes m_judgeState when a
    // list opens.
    int resultCode;
};
// The position in this table is the page number. The four name tables below and the label, button
// and page arrays use the same index, so reordering entries here means reordering the name tables
// too.
const PageInfo kPages[5] = {{"迟到", "be_late", 1},
                            {"早退", "leave_early", 2},
                            {"请假", "ask_for_leave", 3},
                            {"缺卡", "missing_card", 4},
                            {"正常", "normal", 0}};

// Object names for the pages of a several-unit reply, handed out by statePageName; the next table
// names the one-unit views.
const char* const kStatePageNames[5] = {"belaterView", "earlyView", "askForLeaveView",
                                        "misscardView", "normalView"};
const char* const kOneViewNames[5] = {"oneBelaterView", "oneEarlyView", "oneAskForLeaveView",
                                      "oneMisscardView", "oneNormalView"};
const char* const kButtonNames[5] = {"belaterButton", "earlyButton", "askForLeaveButton",
                                     "missCardButton", "normalButton"};
const char* const kNumberNames[5] = {"belaterNumberLabel", "earlyNumberLabel",
                                     "askForLeaveNumberLabel", "misscardNumberLabel",
                                     "normalNumberLabel"};

} // namespace

// Only stores the setup. Building and loading wait for viewDidLoad because they reach pure virtual
// hooks such as heldBuckets, which cannot dispatch to the subclass while this constructor runs.
AttendanceResultsBase::AttendanceResultsBase(Setup setup, QWidget* parent)
    : BaseScreen(parent), m_setup(std::move(setup))
{
}

// Looks for the first bucket, from the second one on, that is still running or to come, and
// returns the one before it. With ends 900, 1200 and 1800 at 1300, index 2 is the first with a
// later end, so the bucket ending at 1200 is returned alone. At 1900 nothing matches and the full
// list comes back. The buckets must be in order of their end times.
TeacherSharedSelections::TimeList
AttendanceResultsBase::defaultSelection(const TeacherSharedSelections::TimeList& buckets, int hhmm)
{
    if (buckets.size() < 2) {
        return buckets;
    }
    for (qsizetype i = 1; i < buckets.size(); ++i) {
        if (buckets.at(i)->time_end().toInt() > hhmm) {
            // A hit at index 1 keeps the whole list; from index 2 on, the single preceding bucket
            // is wrapped in a list of its own.
            return i == 1 ? buckets : TeacherSharedSelections::TimeList{buckets.at(i - 1)};
        }
    }
    // Every bucket of the day has ended: the whole day.
    return buckets;
}

// An out-of-range page yields 0, which is also the code of the normal page, so the result alone
// does not show that the page was invalid.
int AttendanceResultsBase::resultCodeOfPage(int page)
{
    return page >= 0 && page < 5 ? kPages[page].resultCode : 0;
}

void AttendanceResultsBase::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    // Must come before the loaders: with data already held they finish inside
    // initializeDataSource, and requestData then writes to the labels and clears the pages at
    // once.
    buildViews();
    UnreadClearRequests::requestRemoveNotiTipsNumber(this, m_setup.tipsType);
    initializeDataSource();
    simpleInit();
}

void AttendanceResultsBase::buildViews()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* head = new QWidget(this);
    // A plain QWidget paints its palette's Window colour only with auto-fill on; without this the
    // white set below would not show.
    head->setAutoFillBackground(true);
    QPalette white = head->palette();
    white.setColor(QPalette::Window, Qt::white);
    head->setPalette(white);
    auto* headLayout = new QVBoxLayout(head);
    headLayout->setContentsMargins(15, 10, 15, 6);
    headLayout->setSpacing(6);
    m_searchLabel = new QLabel(QStringLiteral("输入学生姓名搜索"), head);
    m_searchLabel->setObjectName(m_setup.searchLabelName);
    m_searchLabel->setFixedHeight(32);
    m_searchLabel->setAlignment(Qt::AlignCenter);
    m_searchLabel->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:16px;")
                                     .arg(Theme::kBackground.name(), Theme::kTextTertiary.name()));
    // QLabel has no click signal, so eventFilter turns a mouse release on it into the opening of
    // the name search.
    m_searchLabel->installEventFilter(this);
    m_DetailLabel = new QLabel(head);
    m_DetailLabel->setObjectName(QStringLiteral("DetailLabel"));
    QFont bold = m_DetailLabel->font();
    bold.setPixelSize(Theme::kFontBody);
    bold.setBold(true);
    m_DetailLabel->setFont(bold);
    m_unitsLabel = new QLabel(head);
    m_unitsLabel->setObjectName(m_setup.unitsLabelName);
    m_unitsLabel->setWordWrap(true);
    QPalette gray = m_unitsLabel->palette();
    gray.setColor(QPalette::WindowText, Theme::kTextSecondary);
    m_unitsLabel->setPalette(gray);
    headLayout->addWidget(m_searchLabel);
    headLayout->addWidget(m_DetailLabel);
    headLayout->addWidget(m_unitsLabel);
    root->addWidget(head);

    auto* states = new QWidget(this);
    states->setAutoFillBackground(true);
    states->setPalette(white);
    auto* grid = new QGridLayout(states);
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    for (int k = 0; k < 5; ++k) {
        // Empty until a reply brings the figures: a starting "0" would read as a real count.
        m_numberLabels[k] = new QLabel(states);
        m_numberLabels[k]->setObjectName(QString::fromLatin1(kNumberNames[k]));
        m_numberLabels[k]->setAlignment(Qt::AlignCenter);
        QFont big = m_numberLabels[k]->font();
        big.setPixelSize(20);
        m_numberLabels[k]->setFont(big);
        // The label starts without text, so one line of height is reserved; otherwise the row
        // could grow and push the buttons down when the figures arrive.
        m_numberLabels[k]->setMinimumHeight(QFontMetrics(big).height());
        QPalette colour = m_numberLabels[k]->palette();
        colour.setColor(QPalette::WindowText, AttendanceLook::stateColor(kPages[k].resultCode));
        m_numberLabels[k]->setPalette(colour);
        m_buttons[k] = new DailyResultButton(states);
        m_buttons[k]->setObjectName(QString::fromLatin1(kButtonNames[k]));
        m_buttons[k]->setTitle(QString::fromUtf8(kPages[k].title));
        // k is captured by value, so each button keeps its own page number after the loop has
        // moved on.
        connect(m_buttons[k], &QAbstractButton::clicked, this, [this, k] { selectPage(k, true); });
        grid->addWidget(m_numberLabels[k], 0, k);
        grid->addWidget(m_buttons[k], 1, k);
    }
    root->addWidget(states);

    m_scrollView = new AttendancePagingView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setDidEndDecelerating([this] { scrollViewDidEndDecelerating(); });
    // The pages are placed by hand and not by a layout, so eventFilter watches this widget for
    // resizes and places them again.
    m_scrollView->contentView()->installEventFilter(this);
    root->addWidget(m_scrollView, 1);
}

void AttendanceResultsBase::initializeDataSource()
{
    // The counter and the date are set before either loader starts, because a loader with held
    // data can reach requestData, which shows the date, before this method returns.
    m_blockSuccess = 0;
    m_currentDate = Tools::formatDate2ToNSStringFromNSDate(QDateTime::currentDateTime());
    if (m_setup.bucketsFirst) {
        requestTeacherPersionAllTimeIv();
        requestTeacherPermissionAllGrade();
    } else {
        requestTeacherPermissionAllGrade();
        requestTeacherPersionAllTimeIv();
    }
}

void AttendanceResultsBase::simpleInit()
{
    selectPage(0, false);
    setRightItemTitle(QStringLiteral("筛选"));
    m_firstInit = 0;
    for (DailyResultButton* button : m_buttons) {
        button->setStyleSheet(QStringLiteral("border:1px solid rgb(204,204,204);"));
    }
    // When both loads finished from held data, updateShowLabel has already written the real line.
    // The placeholder is therefore set only while a load is still outstanding.
    if (m_blockSuccess < 2) {
        m_DetailLabel->setText(QStringLiteral("%1 时间段").arg(m_currentDate));
    }
}

// Finishes within the call if the shared holder has the grades, and otherwise later through a
// callback. The QPointer makes a reply that arrives after the screen is destroyed do nothing. A
// failure leaves m_blockSuccess unraised and marks the load Failed, which applyFilter looks for.
void AttendanceResultsBase::requestTeacherPermissionAllGrade()
{
    if (TeacherSharedSelections::shareInstance().TPermissionGradeOriginal()) {
        classesLoaded(false);
        return;
    }
    const QPointer<AttendanceResultsBase> self(this);
    TeacherSelectionRequests::requestPermissionInAllClassSuccess(
        [self](const TeacherSharedSelections::GradeList&) {
            if (self) {
                self->classesLoaded(true);
            }
        },
        [self](const Error& error) {
            LPLOG(lcAttendance) << "班级加载失败" << error.code;
            if (self) {
                self->m_classesLoad = Load::Failed;
            }
        });
}

void AttendanceResultsBase::classesLoaded(bool fetched)
{
    // Reads the shared holder, not the reply, so the fetched and the held path share this code.
    // When the holder has nothing, an empty grade list is passed on.
    m_saveClass = SelectionMarks::traversingArray(
        TeacherSharedSelections::shareInstance().TPermissionGradeOriginal().value_or(
            TeacherSharedSelections::GradeList()));
    if (fetched) {
        // Runs before loaderFinished, so whatever the subclass does in this hook is done before a
        // result request can go out.
        classesFetched();
    }
    m_classesLoad = Load::Done;
    loaderFinished();
}

// Called once for each successful load. The first call makes the count 1 and requestData returns
// at its guard; the second makes it 2 and the request is sent, whichever load came first.
void AttendanceResultsBase::loaderFinished()
{
    ++m_blockSuccess;
    if (!m_retrying) {
        requestData();
    }
}

// Held buckets are taken over as they are, while fetched ones are narrowed by defaultSelection for
// the current time. An empty reply does not count as a finished load: the user gets a message, and
// its callback leaves the screen.
void AttendanceResultsBase::requestTeacherPersionAllTimeIv()
{
    if (const auto held = heldBuckets()) {
        m_currentTimeIv = *held;
        m_bucketsLoad = Load::Done;
        loaderFinished();
        return;
    }
    const QPointer<AttendanceResultsBase> self(this);
    TeacherSelectionRequests::netWorkRequestTimeBucket(
        m_setup.bucketType,
        [self](const TeacherSharedSelections::TimeList& buckets) {
            if (!self) {
                return;
            }
            if (buckets.isEmpty()) {
                AlertPresenter::shareInstance().showMessage(
                    QStringLiteral("暂无考勤时间短,请先添加考勤时间段"), QStringLiteral("确定"),
                    [self](AlertView*, int) {
                        if (self && self->navigationController()) {
                            self->navigationController()->popViewController(true);
                        }
                    });
                return;
            }
            const int now = TimeTexts::stringHourAndMinute(QDateTime::currentDateTime()).toInt();
            // The empty case has returned above and defaultSelection never empties a non-empty
            // list, so first() below has an element to read.
            self->m_currentTimeIv = defaultSelection(buckets, now);
            if (self->m_setup.showBucketWhenChosen) {
                self->m_DetailLabel->setText(QStringLiteral("%1 %2").arg(
                    self->m_currentDate, self->m_currentTimeIv.first()->name()));
            }
            self->m_bucketsLoad = Load::Done;
            self->loaderFinished();
        },
        [self](const Error&) {
            if (self) {
                self->m_bucketsLoad = Load::Failed;
            }
        });
}

// Names only the first chosen bucket, even when several are selected, and leaves the name blank
// when none is.
void AttendanceResultsBase::updateShowLabel()
{
    const QString bucket = m_currentTimeIv.isEmpty() ? QString() : m_currentTimeIv.first()->name();
    m_DetailLabel->setText(QStringLiteral("%1 %2").arg(m_currentDate, bucket));
    m_unitsLabel->setText(unitsText());
}

// Entry point for the loaders, the query form and the pull-to-refresh of a page. Until both loads
// have counted it does nothing, so callers need not check first.
void AttendanceResultsBase::requestData()
{
    if (m_blockSuccess != 2) {
        return;
    }
    updateShowLabel();
    // The figures of the previous choice go before the new one is asked for: they must never
    // stand under a header they do not belong to, so a failed request leaves the screen empty.
    // An older request's late reply is dropped.
    removePages();
    for (QLabel* label : m_numberLabels) {
        label->clear();
    }
    // Taking a new ticket makes the earlier ones stale. If request A is followed by B and A
    // answers last, A's ticket is no longer current and its reply leaves B's pages alone.
    const RequestSerial::Ticket ticket = m_serial.next();
    const QPointer<AttendanceResultsBase> self(this);
    const auto failed = [self, ticket](const Error&) {
        if (self && self->m_serial.isCurrent(ticket)) {
            self->stopRefresh();
        }
    };
    const auto oneUnit = [self, ticket](const AttendanceRequests::StateList& states) {
        if (self && self->m_serial.isCurrent(ticket)) {
            self->setOneGradeScrollview(states);
            self->stopRefresh();
        }
    };
    const auto manyUnits = [self, ticket](const QVariantList& rows) {
        if (self && self->m_serial.isCurrent(ticket)) {
            self->setMangyGradeScrollview(rows);
            self->stopRefresh();
        }
    };
    sendResultRequest(oneUnit, manyUnits, failed);
}

void AttendanceResultsBase::removePages()
{
    for (int k = 0; k < 5; ++k) {
        for (QWidget* page : {static_cast<QWidget*>(m_statePages[k].data()),
                              static_cast<QWidget*>(m_oneViews[k].data())}) {
            if (page) {
                page->hide();
                // Deletion is deferred because a page's own refresh callback can lead here through
                // requestData; deleting it directly would destroy the page while its code is still
                // running.
                page->deleteLater();
            }
        }
        // A QPointer clears itself only when the widget is really destroyed. Resetting it now
        // keeps layoutPages and stopRefresh from touching a page that is waiting for deletion.
        m_statePages[k] = nullptr;
        m_oneViews[k] = nullptr;
    }
}

// Expects one map per unit. A row with be_late 2, missing_card 1 and no other counts lands on
// pages 0 and 3; an absent key reads as 0 and adds nothing. The subclass builds its pages from the
// returned lists.
std::array<QVariantList, 5> AttendanceResultsBase::beginManyUnits(const QVariantList& rows)
{
    removePages();
    m_allStudentStateListDic = rows;
    m_statusArrays.clear();
    const qsizetype schoolClasses =
        TeacherSharedSelections::shareInstance().schoolAllClass().toList().size();
    // Compares sizes only, not the classes themselves: as many chosen classes as the school has
    // counts as all of them.
    m_isAllClasses = m_saveClass.size() == schoolClasses ? 1 : 0;

    // DataProcessing: a unit goes onto every page whose count it has.
    std::array<QVariantList, 5> perState;
    for (const QVariant& item : rows) {
        const QVariantMap row = item.toMap();
        for (int k = 0; k < 5; ++k) {
            if (row.value(QLatin1String(kPages[k].countKey)).toLongLong() != 0) {
                perState[k].append(row);
            }
        }
    }
    return perState;
}

// There is no range check here, so the page must be 0 to 4.
QString AttendanceResultsBase::statePageName(int page)
{
    return QString::fromLatin1(kStatePageNames[page]);
}

// Builds all five views, including those of states without students, so each button has a page to
// show. The views are children of the paging area's content widget, and the QPointers only observe
// them.
void AttendanceResultsBase::setOneGradeScrollview(const AttendanceRequests::StateList& states)
{
    removePages();
    m_statusArrays = states;
    const QPointer<AttendanceResultsBase> self(this);
    for (int k = 0; k < 5; ++k) {
        auto* view = new UnitStatePageView(pagesHost());
        view->setObjectName(QString::fromLatin1(kOneViewNames[k]));
        // A state the reply leaves out has no students.
        m_numberLabels[k]->setText(QStringLiteral("0"));
        for (const AttendanceRequests::StateGroup& group : states) {
            if (group.state == kPages[k].resultCode) {
                // The figure is the number of students in the group, not a count sent with the
                // reply. Should two groups carry the same state, the later one sets the figure.
                m_numberLabels[k]->setText(QString::number(group.stateArrays.size()));
                view->setStatus(group.stateArrays);
            }
        }
        view->returnDidbuttonType([self](int kind, const UnitStudentSwipeModel& student) {
            if (self) {
                self->returnUnitStatePageCellDidButton(kind, student);
            }
        });
        view->ReturnRefresh([self] {
            if (self) {
                self->requestData();
            }
        });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        view->show();
        m_oneViews[k] = view;
    }
    layoutPages();
}

void AttendanceResultsBase::layoutPages()
{
    if (!m_scrollView) {
        return;
    }
    for (int k = 0; k < 5; ++k) {
        for (QWidget* page : {static_cast<QWidget*>(m_statePages[k].data()),
                              static_cast<QWidget*>(m_oneViews[k].data())}) {
            if (page) {
                // Pages stand side by side, each as wide as the viewport: at a width of 360, page
                // 2 starts at x 720. scrollViewDidEndDecelerating relies on this spacing to turn
                // an offset back into a page.
                page->setGeometry(k * m_scrollView->width(), 0, m_scrollView->width(),
                                  m_scrollView->height());
            }
        }
    }
}

void AttendanceResultsBase::stopRefresh()
{
    for (int k = 0; k < 5; ++k) {
        if (m_statePages[k]) {
            m_statePages[k]->endPullDown();
        }
        if (m_oneViews[k]) {
            m_oneViews[k]->stopRefresh();
        }
    }
}

// The buttons' selected state is the only record of the current page; without a selected button
// the answer is page 0.
int AttendanceResultsBase::currentPage() const
{
    for (int k = 0; k < 5; ++k) {
        if (m_buttons[k] && m_buttons[k]->isSelected()) {
            return k;
        }
    }
    return 0;
}

void AttendanceResultsBase::selectPage(int page, bool animated)
{
    Q_UNUSED(animated)
    if (page < 0 || page > 4) {
        return;
    }
    for (int k = 0; k < 5; ++k) {
        m_buttons[k]->setSelected(k == page);
    }
    if (m_scrollView) {
        m_scrollView->showPage(page);
    }
}

void AttendanceResultsBase::scrollViewDidEndDecelerating()
{
    const int width = m_scrollView->width();
    if (width <= 0) {
        return;
    }
    // Integer division rounds down: at a width of 360, an offset of 720 gives page 2 and 719 gives
    // page 1. The check above keeps a zero width from being divided by.
    const int page = m_scrollView->contentOffset() / width;
    if (page >= 0 && page <= 4) {
        selectPage(page, false);
    }
}

// Returns null for a page out of range and also while no one-unit reply is on display, so callers
// must check the result.
UnitStatePageView* AttendanceResultsBase::oneGradeView(int page) const
{
    return page >= 0 && page < 5 ? m_oneViews[page].data() : nullptr;
}

DailyResultButton* AttendanceResultsBase::stateButton(int page) const
{
    return page >= 0 && page < 5 ? m_buttons[page] : nullptr;
}

QLabel* AttendanceResultsBase::numberLabel(int page) const
{
    return page >= 0 && page < 5 ? m_numberLabels[page] : nullptr;
}

// The state is stored and the hook run before the segue starts, so both are settled when the list
// is prepared. Two or more buckets open the detail listing, exactly one opens the single-bucket
// list, and none opens nothing.
void AttendanceResultsBase::judgeGoToVC(int page)
{
    m_judgeState = resultCodeOfPage(page);
    willOpenList();
    if (m_currentTimeIv.size() >= 2) {
        performSegue(m_setup.detailListingSegue);
    } else if (m_currentTimeIv.size() == 1) {
        performSegue(m_setup.singleBucketSegue);
    }
}

// Kinds other than 0 and 1 are ignored. When the call helper returns false, the user is told that
// there is no number for this contact.
void AttendanceResultsBase::returnUnitStatePageCellDidButton(int kind,
                                                             const UnitStudentSwipeModel& student)
{
    if (kind == 1) {
        MapLocationEntry::openForTerminal(this, student.IMEI);
        return;
    }
    if (kind != 0) {
        return;
    }
    if (!PhoneNumberCall::call(this, student.tel)) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("暂无该联系人的手机号!"));
    }
}

void AttendanceResultsBase::applyFilter(const QString& date,
                                        const TeacherSharedSelections::ClassList& classes,
                                        const TeacherSharedSelections::TimeList& buckets)
{
    m_currentDate = date;
    m_saveClass = classes;
    m_currentTimeIv = buckets;
    // A loader that failed at opening (no network then) would keep every query from going
    // out. The form's answer stands in for it where it names the classes or buckets; what it
    // leaves empty is asked for again, and its arrival sends the query.
    m_retrying = true;
    if (m_classesLoad == Load::Failed) {
        if (!classes.isEmpty()) {
            m_classesLoad = Load::Done;
            // Counts the failed load as finished. With the other load done, the count goes from 1
            // to 2 and the requestData at the end gets past its guard.
            ++m_blockSuccess;
        } else {
            // Set before the request because held data can complete it at once and set Done, which
            // a later assignment would overwrite.
            m_classesLoad = Load::Pending;
            requestTeacherPermissionAllGrade();
        }
    }
    if (m_bucketsLoad == Load::Failed) {
        if (!buckets.isEmpty()) {
            m_bucketsLoad = Load::Done;
            ++m_blockSuccess;
        } else {
            m_bucketsLoad = Load::Pending;
            requestTeacherPersionAllTimeIv();
        }
    }
    // Cleared before the final call. A retry that finished inside this method has only raised the
    // count, so one request goes out here, while a reply arriving later finds the flag off and
    // sends the request itself.
    m_retrying = false;
    requestData();
}

void AttendanceResultsBase::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        ++m_firstInit;
        performSegue(m_setup.filterSegue);
        return;
    }
    if (sender == backBtnItem()) {
        // The requests in flight are not cancelled: their replies are dropped with the screen.
        SelectionMarks::recoverInitialState();
        if (navigationController()) {
            navigationController()->popViewController(true);
        }
        return;
    }
    BaseScreen::navBarButtonItemAction(sender);
}

void AttendanceResultsBase::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    Q_UNUSED(sender)
    ViewController* next = segue.destination;
    if (!next) {
        return;
    }
    // The subclass looks at the segue first and returns true if it was the query form; only then
    // are the two list segues compared, and a segue matching neither is given no data here.
    if (prepareFilter(segue)) {
        return;
    }
    if (segue.identifier == m_setup.detailListingSegue ||
        segue.identifier == m_setup.singleBucketSegue) {
        prepareDrillDown(next);
    }
}

bool AttendanceResultsBase::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is not consumed: it goes on to the base class after the pages are placed, whereas
    // the release on the search field ends here.
    if (watched == pagesHost() && event->type() == QEvent::Resize) {
        layoutPages();
    }
    if (watched == m_searchLabel && event->type() == QEvent::MouseButtonRelease) {
        performSegue(m_setup.nameSearchSegue);
        return true;
    }
    return BaseScreen::eventFilter(watched, event);
}
