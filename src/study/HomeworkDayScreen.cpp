/*
 * Runs the homework screen of a single day: a date bar on top, the day's rows below and a calendar
 * panel that zooms out of the date control over them. Picking a day or finishing in the publisher
 * stores the date in m_selectDate and calls refreshDay, which leads through reloadHomeList to
 * netWorkWithDate_Day and its answer. Month requests separately collect the days to mark in
 * m_homeWork_array. m_homeworkModel_array and m_classNames are parallel lists, so they must change
 * together. User type 0 is the teacher, who gets the publish button and the row actions.
 */
#include "study/HomeworkDayScreen.h"
#include "study/HomeworkRequests.h"

#include "common/Tools.h"
#include "platform/Log.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/ClassLabel.h"
#include "session/FeatureRights.h"
#include "session/HomeworkListsHolder.h"
#include "session/UserIdentity.h"
#include "study/HomeworkDayCell.h"
#include "study/HomeworkDeletion.h"
#include "study/HomeworkDetailScreen.h"
#include "study/HomeworkPublishScreen.h"
#include "study/StudyLog.h"
#include "ui/CalendarImages.h"
#include "ui/DataButton.h"
#include "ui/ListScreenKit.h"
#include "ui/PanelZoom.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/RowActionButton.h"
#include "ui/SwipeActionCell.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"

#include <QLabel>
#include <QPushButton>

namespace
{
constexpr int kTopHeight = 44;
const QString kQuerying = QStringLiteral("查询中...");

// The label, m_selectDate and the requests share this form. reloadHomeList parses it back with the
// same pattern, and calendarChangeMonth takes its first seven characters as the month.
QString dayText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

HomeworkDayScreen::HomeworkDayScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("HomeworkViewController"));
}

// Without an identity the result is -1, which matches neither teacher (0) nor parent (1), so
// callers that have checked for 0 or 1 may use the identity without a null check.
int HomeworkDayScreen::userType() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity ? identity->user_type().toInt() : -1;
}

bool HomeworkDayScreen::isTeacher() const
{
    return userType() == 0;
}

// Null until viewDidLoad has made the kit.
TableView* HomeworkDayScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void HomeworkDayScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("家庭作业"));
    netWorkWithDate_Month(QDate::currentDate());

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("listBody"));
    m_kit = new ListScreenKit(body, this, this);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->setRowHeight(150);
    // All four combinations of role and picture are registered, because cellForRow dequeues by the
    // identifier each homework yields.
    for (bool teacher : {false, true}) {
        for (bool image : {false, true}) {
            const QString id = HomeworkDayCell::identifierFor(teacher, image);
            tableView()->registerCell(id, [id] { return new HomeworkDayCell(id); });
        }
    }
    m_swipe.attach(tableView());
    m_kit->setLoadFirstPage([this] { reloadHomeList(); });
    // That reload runs under the list's own header only: the list stays usable while a silent
    // service keeps it waiting.
    m_reloadAfterWrites =
        new ReloadAfterUnsettledWrites(this, [this] { m_kit->reloadFirstPageQuietly(); });

    m_topBackgroundView = new QWidget(this);
    m_topBackgroundView->setObjectName(QStringLiteral("topBackgroundView"));
    m_topBackgroundView->setAutoFillBackground(true);
    QPalette palette = m_topBackgroundView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_topBackgroundView->setPalette(palette);
    auto* dayButton = new QPushButton(m_topBackgroundView);
    dayButton->setObjectName(QStringLiteral("changeDateButton"));
    dayButton->setProperty("tag", 11);
    dayButton->setFlat(true);
    connect(dayButton, &QPushButton::clicked, this, &HomeworkDayScreen::changeDate);
    m_dateLabel = new QLabel(m_topBackgroundView);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    m_dateLabel->setProperty("tag", 47896);
    m_dateLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_dateLabel->font();
    font.setPixelSize(16);
    m_dateLabel->setFont(font);
    m_dateLabel->setStyleSheet(QStringLiteral("color: rgb(47,186,204);"));
    auto* publish = new QPushButton(QStringLiteral("布置作业"), m_topBackgroundView);
    publish->setObjectName(QStringLiteral("publishHomeworkButton"));
    publish->setProperty("tag", 12);
    connect(publish, &QPushButton::clicked, this, &HomeworkDayScreen::publishHomework);
    m_teacherOnly = publish;
    m_teacherOnly->setVisible(isTeacher());

    // The date bar and its button must exist by now, since the opening zoom starts from the
    // button's frame. Zero seconds makes the calendar part of the first view.
    showCalendarWithTime(0);
    // Passing true keeps the calendar open when this first list arrives; later loads close it.
    netWorkWithDate_Day(QDate::currentDate(), true);
    m_dateLabel->setText(dayText(QDate::currentDate()));
    // Resize events that came before the date bar was made were ignored, so the layout is run once
    // by hand. The null event makes resizeEvent skip the base class.
    resizeEvent(nullptr);
}

void HomeworkDayScreen::resizeEvent(QResizeEvent* event)
{
    if (event) {
        FormScreen::resizeEvent(event);
    }
    if (!m_topBackgroundView) {
        return;
    }
    const int w = width();
    m_topBackgroundView->setGeometry(0, 0, w, kTopHeight);
    const int shift = isTeacher() ? 0 : 35; // a parent has no publish button: the day centres
    if (auto* day =
            m_topBackgroundView->findChild<QPushButton*>(QStringLiteral("changeDateButton"))) {
        day->setGeometry(15 + shift, 0, w / 2, kTopHeight);
    }
    m_dateLabel->setGeometry(15 + shift, 0, w / 2, kTopHeight);
    m_teacherOnly->setGeometry(w - 100, 7, 88, 30);
    if (QWidget* body = findChild<QWidget*>(QStringLiteral("listBody"))) {
        body->setGeometry(0, kTopHeight, w, height() - kTopHeight);
    }
    layoutCalendar();
}

// Asks for one day's homework with the fields the user's type needs. The parent's request names
// the day itself; the teacher's spans it, for example from "2024-03-05 00:00:00" to "2024-03-05
// 23:59:59". Both ask for up to 1000 entries, so the day is loaded as a single page.
void HomeworkDayScreen::netWorkWithDate_Day(const QDate& date, bool first)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const int type = userType();
    QVariantMap context;
    if (type == 1) {
        context = {{QStringLiteral("uid"), identity->uid()},
                   {QStringLiteral("uid_child"), identity->uid_child()},
                   {QStringLiteral("user_type"), identity->user_type()},
                   {QStringLiteral("school_id"), identity->school_id()},
                   {QStringLiteral("get_date"), dayText(date)},
                   {QStringLiteral("pageindex"), 0},
                   {QStringLiteral("pagesize"), 1000}};
    } else if (type == 0) {
        context = {{QStringLiteral("uid"), identity->uid()},
                   {QStringLiteral("school_id"), identity->school_id()},
                   {QStringLiteral("user_type"), identity->user_type()},
                   {QStringLiteral("time_begin"), dayText(date) + QStringLiteral(" 00:00:00")},
                   {QStringLiteral("time_end"), dayText(date) + QStringLiteral(" 23:59:59")},
                   {QStringLiteral("index"), 1},
                   {QStringLiteral("class_id"), m_Teacher_ClassID},
                   {QStringLiteral("size"), 1000},
                   {QStringLiteral("count"), 0},
                   {QStringLiteral("message_type_id"), 3}};
    } else {
        // No request goes out for other user types, so the loading state has to be ended here; no
        // answer will come to do it.
        m_kit->endLoading(false);
        return;
    }
    // A day chosen while the previous day's list is under way: only the latest day's list
    // may fill the rows under the date shown.
    const RequestSerial::Ticket ticket = m_daySerial.next();
    HomeworkRequests::requestHomeworkList(
        this, type, context,
        [this, first, ticket](const Result<QList<HomeworkModel>>& homework) {
            // An outdated answer leaves the loading state alone as well, because the newer request
            // is still running and will end it.
            if (!m_daySerial.isCurrent(ticket)) {
                return;
            }
            // An answer read before a write of unknown outcome landed: a newer load replaces it.
            if (m_reloadAfterWrites->answered(homework.value.has_value())) {
                return;
            }
            m_kit->endLoading(false);
            if (homework.value) {
                // The calendar closes only once a list has arrived, so after a failed request it
                // stays open over the old rows.
                if (!first) {
                    closeCalendar(0.3);
                }
                m_swipe.closeOpenRow(false);
                m_homeworkModel_array = *homework.value;
                // One placeholder per homework keeps this list as long as the model list;
                // cellForRow swaps each for the real class label when the row is first shown.
                m_classNames = QStringList(int(m_homeworkModel_array.size()), kQuerying);
                m_kit->reloadData();
            }
            // Runs after a failure too: rows loaded earlier stay, and the empty notice depends on
            // whether there are any.
            m_kit->showEmpty(m_homeworkModel_array.isEmpty());
        },
        m_kit->isQuietLoad());
}

// Fetches the days with homework in the month of the given date. The day part is always "-1", so
// any date in March 2024 asks with "2024-03-1".
void HomeworkDayScreen::netWorkWithDate_Month(const QDate& date)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity) {
        return;
    }
    const QVariantMap context{
        {QStringLiteral("user_id"), identity->uid()},
        {QStringLiteral("class_id"),
         isTeacher() ? QVariant(m_Teacher_ClassID) : identity->class_id()},
        {QStringLiteral("user_type"), identity->user_type()},
        {QStringLiteral("school_id"), identity->school_id()},
        {QStringLiteral("date"), date.toString(QStringLiteral("yyyy-MM")) + QStringLiteral("-1")}};
    HomeworkRequests::requestHomeworkMonth(this, context, [this](const Result<QStringList>& days) {
        if (!days.value) {
            return;
        }
        // Days are merged into those already known, without duplicates, so answers for several
        // months can arrive in any order.
        for (const QString& day : *days.value) {
            if (!m_homeWork_array.contains(day)) {
                m_homeWork_array.append(day);
            }
        }
        // The calendar may have been closed while the request ran. The days are kept all the same,
        // and makeCalendar hands them to the next one.
        if (m_calendar) {
            m_calendar->setDateArray(m_homeWork_array);
        }
    });
}

int HomeworkDayScreen::numberOfRows(TableView*, int)
{
    return int(m_homeworkModel_array.size());
}

// Builds the swipe buttons a homework's status allows: delete (0) and edit (1) while it awaits
// review, delete alone after a refusal, none otherwise. Each button takes the homework's id, so a
// tap still means the right homework after rows have moved.
QList<RowActionButton*> HomeworkDayScreen::makeActions(const HomeworkModel& model, int row)
{
    auto make = [this, &model, row](int type) {
        RowActionButton* button =
            SwipeActionCell::makeAction(type, row, 150, this, [this](RowActionButton* tapped) {
                deleteOrEditHomeworkWithButton(tapped);
            });
        button->homework_id = model.mes_send_id;
        return button;
    };
    QList<RowActionButton*> actions;
    if (model.status_name == QStringLiteral("待审核")) {
        actions << make(0) << make(1);
    } else if (model.status_name == QStringLiteral("未通过审核")) {
        actions << make(0);
    }
    return actions;
}

TableViewCell* HomeworkDayScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const HomeworkModel& model = m_homeworkModel_array.at(indexPath.row);
    const bool teacher = isTeacher();
    auto* cell = static_cast<HomeworkDayCell*>(tableView->dequeueReusableCell(
        HomeworkDayCell::identifierFor(teacher, model.pic_mes.toInt() != 0)));
    // A reference into the stored list: the label worked out below replaces the placeholder for
    // good, and later calls for this row reuse it.
    QString& classLabel = m_classNames[indexPath.row];
    if (classLabel == kQuerying) {
        if (teacher) {
            classLabel = m_className;
        } else {
            const auto identity = BaseUser::shareInstance().userIdentity();
            classLabel = identity ? ClassLabel::of(identity->grade_name(), identity->class_name())
                                  : QString();
            // The label gets its closing "班" only when it lacks one, so a name that already ends
            // in it is not doubled.
            if (!classLabel.endsWith(QStringLiteral("班"))) {
                classLabel += QStringLiteral("班");
            }
        }
    }
    cell->setModel(model, classLabel, teacher);
    QPointer<HomeworkDayScreen> self(this);
    // A reused cell still has the connection of its former row; without this, one tap would open
    // the detail screen several times.
    disconnect(cell->detailButton(), nullptr, this, nullptr);
    connect(cell->detailButton(), &QAbstractButton::clicked, this, [self, cell] {
        if (self) {
            self->lookParticularsButton(cell->detailButton());
        }
    });
    // Called with an empty list too, since a reused cell may still hold the actions made for
    // another homework.
    cell->setActions(teacher && model.status_name != QStringLiteral("审核通过")
                         ? makeActions(model, indexPath.row)
                         : QList<RowActionButton*>());
    return cell;
}

// Type 1 opens the publisher for editing; any other type is treated as a delete, which needs right
// 17 and then a confirmation.
void HomeworkDayScreen::deleteOrEditHomeworkWithButton(RowActionButton* button)
{
    // Copied out of the button, because the row and its buttons may be gone by the time the alert
    // is answered.
    const QString homeworkId = button->homework_id;
    if (button->type == 1) {
        m_swipe.closeOpenRow(false);
        openPublisher(homeworkId);
        return;
    }
    if (!FeatureRights::checkPermissionSetting(17)) {
        return;
    }
    QPointer<HomeworkDayScreen> self(this);
    AlertPresenter::shareInstance().showTitle(
        QString(), QStringLiteral("删除后无法恢复，确认删除？"), QStringLiteral("取消"),
        QStringLiteral("删除"), [self, homeworkId](AlertView*, int index) {
            // The alert can outlive the screen, hence the guarded pointer. Index 1 is the second
            // button, "删除".
            if (self && index == 1) {
                self->networkWithDeleHomeworkWithHomeworkID(homeworkId);
            }
        });
}

void HomeworkDayScreen::networkWithDeleHomeworkWithHomeworkID(const QString& homeworkId)
{
    // Made at the first delete and kept for later ones; it calls removeHomework with the id of the
    // homework to take out of the rows.
    if (!m_deletion) {
        // The day's rows and its calendar are one view: back waits for the delete.
        m_deletion = HomeworkDeletion::make(
            this, [this](const QString& id) { removeHomework(id); }, WriteFlowBinding::Back::Waits);
    }
    m_deletion->remove(homeworkId);
}

void HomeworkDayScreen::removeHomework(const QString& homeworkId)
{
    // By homework, not by the row index the button was made with.
    for (int i = 0; i < m_homeworkModel_array.size(); ++i) {
        if (m_homeworkModel_array.at(i).mes_send_id == homeworkId) {
            m_swipe.closeOpenRow(false);
            // Both lists lose the same index; otherwise every later row would show its neighbour's
            // class label.
            m_homeworkModel_array.removeAt(i);
            m_classNames.removeAt(i);
            break;
        }
    }
    m_kit->reloadData();
    m_kit->showEmpty(m_homeworkModel_array.isEmpty());
    // Posted even if the id was not among the rows, as the list may have been reloaded for another
    // day while the delete was under way.
    NotificationCenter::defaultCenter().postNotification(changedNotification());
}

void HomeworkDayScreen::lookParticularsButton(RowActionButton* button)
{
    auto* detail = qobject_cast<HomeworkDetailScreen*>(Storyboard::instantiate(
        HomeworkDetailScreen::storyboardName(), HomeworkDetailScreen::identifier()));
    // Without a navigation controller nobody would take over the new screen, so it is deleted
    // here; deleting a null pointer does nothing.
    if (!detail || !navigationController()) {
        delete detail;
        return;
    }
    detail->setHomework_ID(button->homework_id.toInt());
    navigationController()->pushViewController(detail, true);
}

void HomeworkDayScreen::publishHomework()
{
    if (FeatureRights::checkPermissionSetting(16)) {
        openPublisher(QString());
    }
}

// An empty id means a new homework, prefilled with this class; any other id opens that homework
// for modification. This screen becomes the delegate and hears of the result through
// PublishHomeworkDidFinish.
void HomeworkDayScreen::openPublisher(const QString& homeworkId)
{
    auto* screen = qobject_cast<HomeworkPublishScreen*>(Storyboard::instantiate(
        HomeworkPublishScreen::storyboardName(), HomeworkPublishScreen::identifier()));
    if (!screen || !navigationController()) {
        delete screen;
        return;
    }
    screen->setDelegate(this, this);
    if (homeworkId.isEmpty()) {
        screen->setClass_name(m_className);
        // The id is passed as a list with a trailing comma, so class "12" becomes "12,".
        screen->setClass_id(m_class_id + QLatin1Char(','));
    } else {
        screen->setHomework_ID(homeworkId);
        screen->setIsModifyHomework(true);
    }
    navigationController()->pushViewController(screen, true);
}

void HomeworkDayScreen::PublishHomeworkDidFinish(QObject*, int type, const QString& date)
{
    if (type == 1) {
        // A new homework folds the calendar away almost at once, in 10 ms, instead of leaving it
        // open until the list arrives.
        closeCalendar(0.01);
    }
    m_dateLabel->setText(date);
    // Must be set before refreshDay, because reloadHomeList takes the day from this member and not
    // from the label.
    m_selectDate = date;
    refreshDay();
}

void HomeworkDayScreen::reloadHomeList()
{
    // Until a day has been picked, reloading means today; from then on that date is kept as the
    // chosen day.
    if (m_selectDate.isEmpty()) {
        m_selectDate = dayText(QDate::currentDate());
    }
    netWorkWithDate_Day(QDate::fromString(m_selectDate, QStringLiteral("yyyy-MM-dd")), false);
}

// Works as a toggle: an open calendar shrinks away, otherwise a new one is made, since closing
// discards the old panel.
void HomeworkDayScreen::changeDate()
{
    if (m_calendarBackgroundView) {
        closeCalendar(0.3);
        return;
    }
    makeCalendar();
    // The calendar shows the day of the label before it grows, so that it grows with it.
    const QDate shown = Tools::formatDateToNSDateFromNSString(m_dateLabel->text()).date();
    m_calendar->setDate(shown);
    // Asked on each opening, because the marks are cleared when the screen disappears.
    netWorkWithDate_Month(shown);
    PanelZoom::grow(m_calendarBackgroundView, dayControlZoomFrame(), 300);
}

void HomeworkDayScreen::showCalendarWithTime(double seconds)
{
    if (m_calendarBackgroundView) {
        closeCalendar(seconds);
        return;
    }
    makeCalendar();
    PanelZoom::grow(m_calendarBackgroundView, dayControlZoomFrame(), int(seconds * 1000));
}

void HomeworkDayScreen::makeCalendar()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("calendarBackgroundView"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(243, 243, 243));
    panel->setPalette(palette);
    auto* calendar = new MonthGridView(panel);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setDelegate(this);
    calendar->setDateArray(m_homeWork_array);
    const QStringList legends{QStringLiteral("有家庭作业"), QStringLiteral("当前选中")};
    const QStringList images{QStringLiteral("choose_on"), QStringLiteral("choose_on_line_gg")};
    for (int i = 0; i < 2; ++i) {
        auto* legend = new DataButton(panel);
        legend->setObjectName(QStringLiteral("legend%1").arg(i));
        // The legends only explain the marks, so they let mouse events through.
        legend->setAttribute(Qt::WA_TransparentForMouseEvents);
        legend->setTitle(legends.at(i));
        legend->setTitleColor(QColor(85, 85, 85));
        QFont font = legend->font();
        font.setPixelSize(13);
        legend->setFont(font);
        legend->setImage(calendarimages::image(images.at(i), 16));
    }
    // Both members must be set before layoutCalendar, which reads them and does nothing without a
    // panel.
    m_calendarBackgroundView = panel;
    m_calendar = calendar;
    layoutCalendar();
    // Drawn once laid out for the screen's width: the month is built for the size it has.
    calendar->setDate(QDate::currentDate());
}

// Fills the area below the date bar and leaves a fifth of the screen's height under the grid for
// the legends. At a height of 644 the panel gets 600 and the grid 600 - 128 = 472.
void HomeworkDayScreen::layoutCalendar()
{
    QWidget* panel = m_calendarBackgroundView;
    if (!panel) {
        return;
    }
    const int w = width();
    const int h = height() - kTopHeight;
    panel->setGeometry(0, kTopHeight, w, h);
    if (m_calendar) {
        m_calendar->setGeometry(0, 0, w, h - height() / 5);
    }
    // QRect::bottom() is the last row inside the grid, so 11 leaves a gap of ten pixels: a grid
    // 472 high ends at 471 and the legends start at 482.
    const int legendTop = m_calendar ? m_calendar->geometry().bottom() + 11 : 0;
    for (int i = 0; i < 2; ++i) {
        if (auto* legend = panel->findChild<QWidget*>(QStringLiteral("legend%1").arg(i))) {
            legend->setGeometry(10 + i * (w / 3), legendTop, w / 3, 32);
        }
    }
}

QRect HomeworkDayScreen::dayControlZoomFrame() const
{
    // The day control is where the calendar comes from and where it goes back to.
    auto* day = m_topBackgroundView
                    ? m_topBackgroundView->findChild<QWidget*>(QStringLiteral("changeDateButton"))
                    : nullptr;
    if (!day || !m_calendarBackgroundView) {
        return QRect();
    }
    // The button sits inside the date bar, so its corner is mapped to this screen's coordinates,
    // in which the panel is placed.
    const QRect source(day->mapTo(this, QPoint(0, 0)), day->size());
    return PanelZoom::onto(source, m_calendarBackgroundView->size(), size());
}

void HomeworkDayScreen::closeCalendar(double seconds)
{
    QWidget* panel = m_calendarBackgroundView;
    if (panel) {
        // The target frame has to be taken while the panel member is still set;
        // dayControlZoomFrame returns an empty rectangle without it.
        PanelZoom::shrink(panel, dayControlZoomFrame(), int(seconds * 1000));
        panel->deleteLater();
    }
    // Cleared at once although the panel is destroyed later, so the next tap on the date already
    // counts as an opening.
    m_calendarBackgroundView = nullptr;
    m_calendar = nullptr;
}

// The date shown changes immediately, while the calendar stays open until the day's list has
// arrived.
void HomeworkDayScreen::calendarSelectDate(MonthGridView*, const QString& date)
{
    m_dateLabel->setText(date);
    m_selectDate = date;
    refreshDay();
}

void HomeworkDayScreen::refreshDay()
{
    // The pull-down does not start again while it runs: a day chosen while the last day's list
    // is on its way is asked for at once, and the earlier list is then dropped when it comes.
    if (m_kit->isLoading()) {
        reloadHomeList();
    } else {
        m_kit->beginRefreshing();
    }
}

// Skips the request when some known day already lies in the month: "2024-03-15" covers March 2024.
// A month without homework leaves no entry, so it is asked for again on each visit.
void HomeworkDayScreen::calendarChangeMonth(MonthGridView*, const QDate& date)
{
    const QString month = dayText(date).left(7);
    for (const QString& day : std::as_const(m_homeWork_array)) {
        if (day.left(7) == month) {
            return;
        }
    }
    netWorkWithDate_Month(date);
}

void HomeworkDayScreen::viewWillDisappear(bool animated)
{
    FormScreen::viewWillDisappear(animated);
    // Drops the known days so that calendarChangeMonth does not take their months as loaded later;
    // an open calendar loses its marks with them.
    m_homeWork_array.clear();
    if (m_calendar) {
        m_calendar->setDateArray(m_homeWork_array);
    }
}

void HomeworkDayScreen::viewDidDisappear(bool animated)
{
    FormScreen::viewDidDisappear(animated);
    HomeworkListsHolder::deleDatasource();
}
