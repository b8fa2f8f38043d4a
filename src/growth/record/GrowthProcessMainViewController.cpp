/*
 * Runs a growth-record timeline: pages of records are loaded into m_processData, shown as cards,
 * and can be liked, commented on and deleted. Type 0 alone has the publish item and the unread
 * bar; pushTimeline opens the same class with types 1 to 3. Page replies go through applyPage,
 * while a refetch replaces the whole list. A held record changes only after its write is done and
 * is found again by id; then the other timelines on the navigation stack reload. m_sayId names the
 * record being commented on and doubles as the mark that the comment bar is open.
 */
#include "growth/record/GrowthProcessMainViewController.h"

#include "growth/record/CGProcess_noReadViewController.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/GrowthProcessConnector.h"
#include "growth/record/GrowthProcessMainCell.h"
#include "growth/record/GrowthRecordOperation.h"
#include "growth/record/IssuedProcessVC.h"
#include "growth/record/ProcessDetailsVC.h"
#include "growth/record/Process_selectClassVC.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/WebImageLoading.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/ListScreenKit.h"
#include "uicore/XZAlertView.h"
#include "write/WriteFlow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace
{

// Gives -1 when there is no user identity, a value that matches neither the 0 nor the 1 tested in
// addHeaderButtons, so such a screen gets no header buttons.
int userType()
{
    const auto me = BaseUser::shareInstance().userIdentity();
    return me ? me->user_type().toInt() : -1;
}

QString myUid()
{
    const auto me = BaseUser::shareInstance().userIdentity();
    return me ? me->uid() : QString();
}

int headerButtonHeight()
{
    return int(GrowthLook::kScreenWidth / 3.0 / GrowthPictures::kHeaderButtonRatio);
}

} // namespace

GrowthProcessMainViewController::GrowthProcessMainViewController(QWidget* parent)
    : GGViewController(parent)
{
    setObjectName(QStringLiteral("GrowthProcessMainViewController"));
    // The flow gets getters instead of values because openComment and sendComment fill both
    // members later, anew for each comment.
    m_commentFlow = GrowthRecordOperation::commentFlow(
        this, [this] { return m_commentText; }, [this] { return m_sayId; });
    m_commentFlow->onDone([this](const WriteResult&) {
        // The id is copied because m_sayId is cleared before openDetails needs it. The other
        // timelines are refreshed before the details screen is pushed: refreshOtherTimelines skips
        // the screen on top, which is normally this one until then.
        const QString id = m_sayId;
        if (const auto row = rowOf(id)) {
            replaceRecord(m_processData.at(*row).withCommentsChangedBy(1));
        }
        m_sayId.clear();
        removeTextView();
        didChangeData();
        openDetails(id);
    });

    m_deleteFlow = new WriteFlow(this);
    // m_deleteId is read when the flow runs, so pressDelete sets it just before submit and leaves
    // it alone while a deletion is in flight.
    m_deleteFlow->write([this](const UploadedPictures&, WriteBlock done) {
        GrowthProcessConnector::deleteRecord(m_deleteId, std::move(done));
    });
    m_deleteFlow->onDone([this](const WriteResult&) {
        // The row is found by id when the answer comes: pages may have arrived meanwhile.
        if (const auto row = rowOf(m_deleteId)) {
            m_processData.removeAt(*row);
            m_kit->reloadData();
        }
        m_kit->showEmpty(m_processData.isEmpty());
        didChangeData_del();
    });
}

GrowthProcessMainViewController::~GrowthProcessMainViewController() = default;

TableView* GrowthProcessMainViewController::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

Button* GrowthProcessMainViewController::headerButton(int index) const
{
    return index < m_headerButtons.size() ? m_headerButtons.at(index).data() : nullptr;
}

void GrowthProcessMainViewController::viewDidLoad()
{
    GGViewController::viewDidLoad();
    setGG_placeHolder(QStringLiteral("输入你想说的..."));
    if (title().isEmpty()) {
        setTitle(QStringLiteral("成长轨迹"));
    }
    initUserInterface();
}

void GrowthProcessMainViewController::initUserInterface()
{
    // The type is read while the screen is being built, so setType must come before the view
    // loads. The publish item is left out for trial users as well as on the pushed timelines.
    if (m_type == 0 && !BaseUser::shareInstance().isFreeExperience()) {
        setRightItemTitle(QStringLiteral("发布"));
    }
    // The kit comes first since tableView() is taken from it, and both load callbacks are in place
    // before beginRefreshing asks for the first page.
    m_kit = new ListScreenKit(this, this, this);
    TableView* table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerCell(QString::fromLatin1(GrowthProcessMainCell::kIdentifier),
                        [] { return new GrowthProcessMainCell; });
    QPalette palette = table->viewport()->palette();
    palette.setColor(QPalette::Window, QColor(230, 230, 230));
    table->viewport()->setPalette(palette);
    table->viewport()->setAutoFillBackground(true);
    connect(table, &TableView::didScroll, this, &GrowthProcessMainViewController::scrolled);
    m_kit->setLoadFirstPage([this] { reloadDataSource(); });
    m_kit->setLoadNextPage([this] { addDatasource(); });
    addHeaderButtons();
    // Every opening starts empty and loads page 0.
    m_kit->showEmpty(true);
    m_kit->beginRefreshing();
}

// The buttons are children of the screen, not of the table, so they stay put while the list
// scrolls, until setHeaderShown hides them. The table's own header is an empty widget that keeps
// the first card clear of them. Combinations of type and user kind not listed here get no button.
void GrowthProcessMainViewController::addHeaderButtons()
{
    struct Spec {
        QString image;
        std::function<void()> action;
    };
    QList<Spec> specs;
    const int kind = userType();
    if (m_type == 0 && kind == 0) {
        specs = {{QStringLiteral("GrowthProcess_mypublish_new"), [this] { clickUpButton(); }},
                 {QStringLiteral("GrowthProcess_choosetagert_new"), [this] { clickDownButton(); }}};
    } else if (m_type == 0 && kind == 1) {
        specs = {{QStringLiteral("aboutmychild"), [this] { clickUpButton(); }}};
    } else if (m_type == 2 && kind == 1) {
        specs = {{QStringLiteral("GrowthProcess_mypublish_new"), [this] { clickUpButton(); }},
                 {QStringLiteral("teacherpublish"), [this] { clickDownButton(); }}};
    }
    const int w = GrowthLook::kScreenWidth / 3;
    const int h = headerButtonHeight();
    int y = 75 - 64; // below the navigation bar, which this window draws outside the screen
    for (int i = 0; i < specs.size(); ++i) {
        auto* button = new Button(this);
        button->setObjectName(i == 0 ? QStringLiteral("headerButton111110")
                                     : QStringLiteral("headerButton222220"));
        button->setBackgroundImage(GrowthPictures::named(specs.at(i).image, {w, h}));
        button->setGeometry(GrowthLook::kScreenWidth - w, y, w, h);
        connect(button, &QAbstractButton::clicked, this, specs.at(i).action);
        button->show();
        button->raise();
        m_headerButtons.append(button);
        y += h + 5;
    }
    auto* header = new QWidget;
    // A button is 125 wide and 125 / 3.125 = 40 high. Two of them cover y 11 to 51 and 56 to 96,
    // and the header is 105 high; one button gives 60, none leaves a strip of 10.
    const int headerHeight = specs.size() == 2 ? 2 * h + 25 : (specs.size() == 1 ? h + 20 : 10);
    header->resize(GrowthLook::kScreenWidth, headerHeight);
    tableView()->setTableHeaderView(header);
}

void GrowthProcessMainViewController::viewWillAppear(bool animated)
{
    GGViewController::viewWillAppear(animated);
    if (m_type == 0) {
        networkWithMessage();
    }
    if (TableView* table = tableView()) {
        table->reloadRows(table->indexPathsForVisibleRows());
    }
}

void GrowthProcessMainViewController::reloadDataSource()
{
    m_pageIndex = 0;
    // The old rows are not cleared yet: this flag makes applyPage drop them when the reply
    // arrives, so a failed reload leaves the list as it was.
    m_isReload = true;
    networkWithGrowUpSelResult(false);
}

void GrowthProcessMainViewController::addDatasource()
{
    // Pages count from 0. Were kPageSize 10 with 23 rows held, this would ask for page 2, which
    // starts at row 20; applyPage then drops the 3 rows of the unfinished page before appending
    // the answer, so those 3 are not doubled.
    m_pageIndex = int(m_processData.size()) / kPageSize;
    networkWithGrowUpSelResult(false);
}

void GrowthProcessMainViewController::reloadDataSource_row()
{
    networkWithGrowUpSelResult(true);
}

// Needs the kit, so it may be called only after the view has loaded. The ids are kept and go out
// with each later list query, next pages and refetches included.
void GrowthProcessMainViewController::setTeacherFilter(const QString& studentIDs)
{
    m_teacherChildIDs = studentIDs;
    m_kit->beginRefreshing();
}

// A refetch asks for page 0 with as many rows as are held, 23 for 23, so that one answer can stand
// in for the whole list; a normal load asks for one page of kPageSize. The comment bar is closed
// first, since the rows it belongs to may be replaced.
void GrowthProcessMainViewController::networkWithGrowUpSelResult(bool refetch)
{
    closeCommentBar();
    GrowthProcessConnector::ListQuery query;
    query.type = m_type;
    query.pageIndex = refetch ? 0 : m_pageIndex;
    query.pageSize = refetch ? int(m_processData.size()) : kPageSize;
    query.teacherChildIDs = m_teacherChildIDs;
    if (refetch && query.pageSize == 0) {
        return;
    }
    GrowthProcessConnector::list(this, query,
                                 [this, refetch](const Result<QList<ProcessDetailsModel>>& result) {
                                     if (refetch) {
                                         if (result.value) {
                                             m_processData = *result.value;
                                             m_kit->reloadData();
                                         }
                                         return;
                                     }
                                     if (!result.value) {
                                         m_kit->endLoading(true);
                                         m_kit->showEmpty(m_processData.isEmpty());
                                         return;
                                     }
                                     applyPage(*result.value);
                                 });
}

void GrowthProcessMainViewController::applyPage(const QList<ProcessDetailsModel>& rows)
{
    if (m_isReload) {
        m_processData.clear();
        m_isReload = false;
    }
    // A full page is taken to mean that more may follow. When the total is an exact multiple of
    // kPageSize, one further request comes back empty, adds nothing and ends the paging.
    bool hasMore = !rows.isEmpty() && rows.size() >= kPageSize;
    if (!rows.isEmpty()) {
        // The incomplete last page held is asked for again; the reply replaces it.
        const int partial = int(m_processData.size()) % kPageSize;
        m_processData.resize(m_processData.size() - partial);
        m_processData.append(rows);
    }
    m_kit->endLoading(hasMore);
    m_kit->reloadData();
    m_kit->showEmpty(m_processData.isEmpty());
}

void GrowthProcessMainViewController::networkWithMessage()
{
    GrowthProcessConnector::unreadCount(this,
                                        [this](const Result<Process_NoRead_Model_Count>& result) {
                                            if (result.value) {
                                                drawNoReadViewWithData(*result.value);
                                            }
                                        });
}

// The bar is built at the first count above 0 and then reused. Its label and head are found by
// object name, so the names given here and the lookups below must stay the same. A count that is
// not a number reads as 0 and hides the bar.
void GrowthProcessMainViewController::drawNoReadViewWithData(const Process_NoRead_Model_Count& data)
{
    m_noReadData = data;
    if (data.no_read().trimmed().toInt() < 1) {
        if (m_noReadView) {
            m_noReadView->hide();
        }
        return;
    }
    const int w = int(GrowthLook::kScreenWidth / 3.2);
    if (!m_noReadView) {
        auto* bar = new QWidget(this);
        m_noReadView = bar;
        bar->setObjectName(QStringLiteral("noReadView"));
        bar->setAutoFillBackground(true);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, QColor(26, 26, 26, 230));
        bar->setPalette(palette);
        Button* first = headerButton(0);
        // For user type 0 the bar is centred on the lower edge of the first button: top 11 and
        // height 40 give a bottom() of 50, so the bar starts at y 35. For others it is level with
        // the button's middle, 30, and starts at 15.
        const int centreY =
            first ? (userType() == 0 ? first->geometry().bottom() : first->geometry().center().y())
                  : 30;
        bar->setGeometry((GrowthLook::kScreenWidth - w) / 2, centreY - 15, w, 30);
        auto* head = new ImageView(bar);
        head->setObjectName(QStringLiteral("noReadHead"));
        head->setGeometry(5, 3, 24, 24);
        head->setCornerRadius(12);
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("noReadLabel"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setBold(true);
        font.setPixelSize(12);
        label->setFont(font);
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(lp);
        label->setGeometry(30, 0, w - 32, 30);
        // Created last, the clear button lies above the head and the label and so takes clicks
        // anywhere on the bar.
        auto* cover = new QPushButton(bar);
        cover->setObjectName(QStringLiteral("noReadButton"));
        cover->setFlat(true);
        cover->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        cover->setGeometry(0, 0, w, 30);
        connect(cover, &QPushButton::clicked, this, [this] {
            if (NavigationController* nav = navigationController()) {
                nav->pushViewController(new CGProcess_noReadViewController, true);
            }
        });
    }
    m_noReadView->findChild<QLabel*>(QStringLiteral("noReadLabel"))
        ->setText(QStringLiteral("有%1条新消息").arg(data.no_read()));
    auto* head = m_noReadView->findChild<ImageView*>(QStringLiteral("noReadHead"));
    WebImageLoading::setImageWithURL(head, QUrl(data.img_thumbnail()),
                                     GrowthPictures::defaultHead(24));
    m_noReadView->show();
    m_noReadView->raise();
}

void GrowthProcessMainViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        const auto me = BaseUser::shareInstance().userIdentity();
        // toLongLong also gives 0 for an empty or non-numeric child id, so a user of type 1 with
        // such an id is stopped here as well.
        if (me && me->uid_child().toLongLong() == 0 && me->user_type().toInt() == 1) {
            XZAlertView::shareInstance().showMessage(
                QStringLiteral("当前账号无学生信息，无法发布成长轨迹!"));
            return;
        }
        if (NavigationController* nav = navigationController()) {
            nav->pushViewController(new IssuedProcessVC, true);
        }
        return;
    }
    GGViewController::navBarButtonItemAction(sender);
}

// For user type 1 the way leads from type 0 to the type 2 timeline and from there, by the same
// button, to type 1; other users go straight to type 1.
void GrowthProcessMainViewController::clickUpButton()
{
    if (m_type == 2 || userType() != 1) {
        pushTimeline(1, QStringLiteral("我发布的"));
    } else {
        pushTimeline(2, QStringLiteral("我孩子的"));
    }
}

void GrowthProcessMainViewController::clickDownButton()
{
    if (userType() != 0) {
        pushTimeline(3, QStringLiteral("老师发布的"));
        return;
    }
    auto* chooser = new Process_selectClassVC;
    chooser->setIsCanUnStudent(1);
    // The callback runs later, when this screen may be gone, so it holds a guarded pointer.
    QPointer<GrowthProcessMainViewController> self(this);
    chooser->setDelegate([self](const QList<Process_studentModel>&, const QString& studentIDs) {
        if (self) {
            self->setTeacherFilter(studentIDs);
        }
    });
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(chooser, true);
    } else {
        chooser->deleteLater();
    }
}

void GrowthProcessMainViewController::pushTimeline(int type, const QString& title)
{
    auto* timeline = new GrowthProcessMainViewController;
    timeline->setType(type);
    timeline->setTitle(title);
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(timeline, true);
    } else {
        timeline->deleteLater();
    }
}

int GrowthProcessMainViewController::numberOfRows(TableView*, int)
{
    return int(m_processData.size());
}

TableViewCell* GrowthProcessMainViewController::cellForRow(TableView* tableView,
                                                           const IndexPath& indexPath)
{
    auto* cell = static_cast<GrowthProcessMainCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(GrowthProcessMainCell::kIdentifier)));
    const ProcessDetailsModel& record = m_processData.at(indexPath.row);
    const bool demo = BaseUser::shareInstance().isFreeExperience();
    cell->setIsMyProcess(!demo && record.isOwnedBy(myUid()));
    cell->setIsPinglun(!m_sayId.isEmpty() && record.details_id() == m_sayId);
    cell->setPressAmazing(
        [this](const ProcessDetailsModel& r, bool liked) { pressAmazing(r, liked); });
    cell->setPressDeleButton([this](const ProcessDetailsModel& r) { pressDelete(r); });
    // setModel reads both flags while it builds the card, so they are set first; detailsView() is
    // asked for only afterwards, because setModel replaces the card.
    cell->setModel(record, this);
    cell->detailsView()->setRow(indexPath.row);
    return cell;
}

int GrowthProcessMainViewController::heightForRow(TableView*, const IndexPath& indexPath)
{
    const ProcessDetailsModel& record = m_processData.at(indexPath.row);
    // A record's text and pictures never change under its id, so its height is measured once.
    const QString key = record.details_id();
    // A record without an id cannot be cached, so it is measured exactly at each call, wherever it
    // stands in the list.
    if (key.isEmpty()) {
        return GrowthProcessMainCell::heightFor(record);
    }
    const auto it = m_heights.constFind(key);
    if (it != m_heights.cend()) {
        return *it;
    }
    // Laying out a record's text is the costly part of a long timeline: the first screen's
    // rows are measured now, the others are estimated and measured right after the first paint.
    if (indexPath.row < kRowsMeasuredAtOnce) {
        const int height = GrowthProcessMainCell::heightFor(record);
        m_heights.insert(key, height);
        return height;
    }
    // The estimate is not put into m_heights, otherwise measureSomeRows would take the row for
    // measured and skip it.
    scheduleMeasuring();
    return GrowthProcessMainCell::estimatedHeightFor(record);
}

void GrowthProcessMainViewController::scheduleMeasuring()
{
    // The flag stays up through all turns of measureSomeRows and drops only after a complete pass,
    // so many rows asking during one layout start a single chain of timers.
    if (m_measuringScheduled) {
        return;
    }
    m_measuringScheduled = true;
    // A frame later: the first paint comes first.
    QTimer::singleShot(16, this, [this] { measureSomeRows(); });
}

void GrowthProcessMainViewController::measureSomeRows()
{
    // A few hundred rows a turn keep the window answering; the table takes the exact heights
    // once every row has one.
    constexpr int kRowsPerTurn = 200;
    // Each turn starts again at the first record and skips those with a height, so pages that
    // arrived between turns are picked up too. With 450 unmeasured rows the turns handle 200, 200
    // and 50, and only the third reaches the end.
    int measured = 0;
    for (const ProcessDetailsModel& record : std::as_const(m_processData)) {
        const QString key = record.details_id();
        if (key.isEmpty() || m_heights.contains(key)) {
            continue;
        }
        m_heights.insert(key, GrowthProcessMainCell::heightFor(record));
        if (++measured == kRowsPerTurn) {
            QTimer::singleShot(0, this, [this] { measureSomeRows(); });
            return;
        }
    }
    m_measuringScheduled = false;
    if (TableView* table = tableView()) {
        table->reloadRows({});
    }
}

void GrowthProcessMainViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < m_processData.size()) {
        openDetails(m_processData.at(indexPath.row).details_id());
    }
}

void GrowthProcessMainViewController::openDetails(const QString& recordId)
{
    NavigationController* nav = navigationController();
    if (!nav || recordId.isEmpty()) {
        return;
    }
    auto* detail = new ProcessDetailsVC;
    detail->setGrowth_id(recordId);
    QPointer<GrowthProcessMainViewController> self(this);
    detail->setOnUnliked([self] {
        if (self) {
            self->processDetailsUnliked();
        }
    });
    nav->pushViewController(detail, true);
}

void GrowthProcessMainViewController::processDetailsUnliked()
{
    // With the details screen on top, this list is itself among the timelines refetched, which is
    // how the removed like gets here.
    didChangeData();
}

// Rows are looked up anew for each answer because paging, refetches and deletions can shift them,
// and a stored index could then point at another record. The first match wins.
std::optional<int> GrowthProcessMainViewController::rowOf(const QString& recordId) const
{
    for (int i = 0; i < m_processData.size(); ++i) {
        if (m_processData.at(i).details_id() == recordId) {
            return i;
        }
    }
    return std::nullopt;
}

void GrowthProcessMainViewController::replaceRecord(const ProcessDetailsModel& record)
{
    const auto row = rowOf(record.details_id());
    if (!row) {
        return;
    }
    m_processData[*row] = record;
    tableView()->reloadRows({IndexPath{0, *row}});
}

void GrowthProcessMainViewController::pressAmazing(const ProcessDetailsModel& record, bool liked)
{
    const QString id = record.details_id();
    // A second tap while the first is on its way would send the same change twice.
    if (id.isEmpty() || m_pendingLikes.contains(id)) {
        return;
    }
    m_pendingLikes.insert(id);
    // liked is the state before the tap: true sends an Unlike and leaves the record not liked.
    const bool nowLiked = !liked;
    GrowthRecordOperation::start(liked ? GrowthRecordOperation::Kind::Unlike
                                       : GrowthRecordOperation::Kind::Like,
                                 id, {}, this, [this, id, nowLiked](const WriteResult& result) {
                                     // The id is released on failed answers too, otherwise the
                                     // record could not be liked or unliked again from this
                                     // screen.
                                     m_pendingLikes.remove(id);
                                     if (!(result.outcome == WriteOutcome::Done)) {
                                         return;
                                     }
                                     if (const auto row = rowOf(id)) {
                                         replaceRecord(m_processData.at(*row).liked(nowLiked));
                                     }
                                     didChangeData();
                                 });
}

void GrowthProcessMainViewController::pressDelete(const ProcessDetailsModel& record)
{
    const QString id = record.details_id();
    QPointer<GrowthProcessMainViewController> self(this);
    XZAlertView::shareInstance().showTitle(
        QStringLiteral("提示！"), QStringLiteral("确认删除？"), QStringLiteral("取消"),
        QStringLiteral("删除"), [self, id](XZAlertViewItem*, int index) {
            // Index 1 is the delete button, the second of the two captions. A confirmation given
            // while another deletion is in flight is ignored, as overwriting m_deleteId would make
            // the running one take out the wrong row.
            if (!self || index != 1 || self->m_deleteFlow->isInFlight()) {
                return;
            }
            self->m_deleteId = id;
            self->m_deleteFlow->submit();
        });
}

void GrowthProcessMainViewController::processDetailsViewPressPinglun(
    ProcessDetailsView*, const ProcessDetailsModel& model, bool)
{
    openComment(model);
}

void GrowthProcessMainViewController::openComment(const ProcessDetailsModel& record)
{
    // A tap on a comment button while the bar is open asks for it to be closed and does not move
    // it to the other record; opening it there takes another tap.
    if (!m_sayId.isEmpty()) {
        closeCommentBar();
        return;
    }
    m_sayId = record.details_id();
    if (const auto row = rowOf(m_sayId)) {
        if (TableViewCell* cell = tableView()->cellForRow(IndexPath{0, *row})) {
            view_keyboard_zhedang(cell);
        }
    }
    setGG_placeHolder(QStringLiteral("输入你想说的..."));
    showPinglun();
}

void GrowthProcessMainViewController::GGView_keyboardTextViewText(GGView_keyboard*,
                                                                  const QString& textViewText)
{
    sendComment(textViewText);
}

void GrowthProcessMainViewController::sendComment(const QString& text)
{
    if (m_sayId.isEmpty()) {
        return;
    }
    m_commentText = text;
    m_commentFlow->submit();
}

void GrowthProcessMainViewController::closeCommentBar()
{
    // While a comment is being sent, the bar and m_sayId stay: the flow's completion needs the id
    // to find the record, raise its count and open its details. Scrolling or a list load therefore
    // cannot disturb a comment under way.
    if (m_commentFlow->isInFlight()) {
        return;
    }
    removeTextView();
    m_sayId.clear();
}

void GrowthProcessMainViewController::didChangeData()
{
    refreshOtherTimelines(false);
}

void GrowthProcessMainViewController::didChangeData_del()
{
    refreshOtherTimelines(true);
}

// The screen on top is skipped: it is normally the one that made the change and has updated its
// own rows, or a details screen. The others refetch the rows they hold after a like or comment,
// and start over at page 0 after a deletion.
void GrowthProcessMainViewController::refreshOtherTimelines(bool fromFirstPage)
{
    NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    for (ViewController* vc : nav->viewControllers()) {
        auto* timeline = qobject_cast<GrowthProcessMainViewController*>(vc);
        if (!timeline || vc == nav->topViewController()) {
            continue;
        }
        if (fromFirstPage) {
            timeline->reloadDataSource();
        } else {
            timeline->reloadDataSource_row();
        }
    }
}

void GrowthProcessMainViewController::scrolled()
{
    downTextView();
    const int offset = tableView()->contentOffset();
    if (offset <= 0) {
        closeCommentBar();
        return;
    }
    // m_signY is the offset at the last switch, and the two margins keep small movements from
    // toggling the header. From 300 the header hides at an offset of 401, which becomes the new
    // m_signY; it is shown again once the offset falls below 381.
    if (offset > m_signY + 100) {
        closeCommentBar();
        m_signY = offset;
        setHeaderShown(false);
    } else if (m_signY > offset + 20) {
        closeCommentBar();
        m_signY = offset;
        setHeaderShown(true);
    }
}

void GrowthProcessMainViewController::setHeaderShown(bool shown)
{
    for (const QPointer<Button>& button : m_headerButtons) {
        if (button) {
            button->setVisible(shown);
        }
    }
    if (m_noReadView) {
        // The bar returns with the buttons only if the last count was not 0, so scrolling back
        // does not bring up an empty one.
        const bool unread = m_noReadData && m_noReadData->no_read().trimmed().toInt() != 0;
        m_noReadView->setVisible(shown && unread);
    }
}
