#include "growth/record/GrowthTimelineScreen.h"

#include "growth/record/GrowthClassChooserScreen.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/GrowthRecordOperation.h"
#include "growth/record/GrowthRecordRequests.h"
#include "growth/record/GrowthRecordScreen.h"
#include "growth/record/GrowthTimelineCell.h"
#include "growth/record/GrowthUnreadScreen.h"
#include "growth/record/NewGrowthRecordScreen.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/WebImageLoading.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/ViewFade.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace
{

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

GrowthTimelineScreen::GrowthTimelineScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("GrowthProcessMainViewController"));
    m_commentFlow = GrowthRecordOperation::commentFlow(
        this, [this] { return m_commentText; }, [this] { return m_sayId; });
    m_commentFlow->onDone([this](const WriteResult& result) {
        const bool pressed = std::exchange(m_commentPressed, false);
        const QString id = m_sayId;
        if (result.found || !pressed) {
            // A comment found after its answer was lost, or answered late: the list may have
            // counted it in a load since, so the count comes from the service.
            m_kit->reloadFirstPageQuietly();
        } else if (const auto row = rowOf(id)) {
            replaceRecord(m_processData.at(*row).withCommentsChangedBy(1));
        }
        didChangeData();
        if (!pressed) {
            // Landed late while the list shows: the bar goes with the comment that went, and
            // the list stays where the user is.
            const CommentBarView* bar = textView_keyboard();
            if (bar && bar->textView()->toPlainText() == result.value.toString()) {
                m_sayId.clear();
                removeTextView();
            }
            return;
        }
        m_sayId.clear();
        removeTextView();
        openDetails(id);
    });
    m_commentFlow->onRefused([this](const WriteResult&) { m_commentPressed = false; });
    m_commentFlow->onUncertain([this](const WriteResult&) { m_commentPressed = false; });

    m_deleteFlow = new WriteFlow(this);
    m_deleteFlow
        ->write([this](const UploadedPictures&, WriteBlock done) {
            // The record rides with its answers: a late one may come after another was pressed.
            const QString id = m_deleteId;
            GrowthRecordRequests::deleteRecord(
                id, [id, done = std::move(done)](const WriteResult& result) {
                    WriteResult answered = result;
                    answered.value = id;
                    done(answered);
                });
        })
        // Pressed again while its delete is open, a record waits for that one's outcome.
        .writesTo([this] { return GrowthRecordOperation::recordSubject(m_deleteId); })
        .removes()
        .onDone([this](const WriteResult& result) {
            // The row is found by id when the answer comes: pages may have arrived meanwhile.
            if (const auto row = rowOf(result.value.toString())) {
                m_processData.removeAt(*row);
                m_kit->reloadData();
            }
            m_kit->showEmpty(m_processData.isEmpty());
            didChangeData_del();
        });
}

GrowthTimelineScreen::~GrowthTimelineScreen() = default;

TableView* GrowthTimelineScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

Button* GrowthTimelineScreen::headerButton(int index) const
{
    return index < m_headerButtons.size() ? m_headerButtons.at(index).data() : nullptr;
}

void GrowthTimelineScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setFormPlaceholder(QStringLiteral("输入你想说的..."));
    // A comment holds the list while it is on its way, and after its answer was lost back asks
    // first; back leaves during a delete, which still ends once.
    WriteFlowBinding::bind(m_commentFlow, this);
    WriteFlowBinding::bindLeaving(m_deleteFlow, this);
    if (title().isEmpty()) {
        setTitle(QStringLiteral("成长轨迹"));
    }
    initUserInterface();
}

void GrowthTimelineScreen::initUserInterface()
{
    if (m_type == 0 && !BaseUser::shareInstance().isFreeExperience()) {
        setRightItemTitle(QStringLiteral("发布"));
    }
    m_kit = new ListScreenKit(this, this, this);
    TableView* table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerCell(QString::fromLatin1(GrowthTimelineCell::kIdentifier),
                        [] { return new GrowthTimelineCell; });
    QPalette palette = table->viewport()->palette();
    palette.setColor(QPalette::Window, QColor(230, 230, 230));
    table->viewport()->setPalette(palette);
    table->viewport()->setAutoFillBackground(true);
    connect(table, &TableView::didScroll, this, &GrowthTimelineScreen::scrolled);
    m_kit->setLoadFirstPage([this] { reloadDataSource(); });
    m_kit->setLoadNextPage([this] { addDatasource(); });
    // A record, a comment or a like of unknown outcome may land after a load: the list loads
    // again by the write flow's rule, under its own header only.
    m_reloadAfterWrites =
        new ReloadAfterUnsettledWrites(this, [this] { m_kit->reloadFirstPageQuietly(); });
    addHeaderButtons();
    // Every opening starts empty and loads page 0.
    m_kit->showEmpty(true);
    m_kit->beginRefreshing();
}

void GrowthTimelineScreen::addHeaderButtons()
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
    const int headerHeight = specs.size() == 2 ? 2 * h + 25 : (specs.size() == 1 ? h + 20 : 10);
    header->resize(GrowthLook::kScreenWidth, headerHeight);
    tableView()->setTableHeaderView(header);
}

void GrowthTimelineScreen::viewWillAppear(bool animated)
{
    FormScreen::viewWillAppear(animated);
    // Back from a record whose write went unanswered, the service may still be silent: the
    // count then loads quietly, as the list does.
    if (m_type == 0) {
        networkWithMessage(m_reloadAfterWrites->reloadsWhenShown());
    }
    if (TableView* table = tableView()) {
        table->reloadRows(table->indexPathsForVisibleRows());
    }
}

void GrowthTimelineScreen::reloadDataSource()
{
    m_pageIndex = 0;
    m_isReload = true;
    networkWithGrowUpSelResult(false);
}

void GrowthTimelineScreen::addDatasource()
{
    m_pageIndex = int(m_processData.size()) / kPageSize;
    networkWithGrowUpSelResult(false);
}

void GrowthTimelineScreen::reloadDataSource_row()
{
    networkWithGrowUpSelResult(true);
}

void GrowthTimelineScreen::setTeacherFilter(const QString& studentIDs)
{
    m_teacherChildIDs = studentIDs;
    m_kit->beginRefreshing();
}

void GrowthTimelineScreen::networkWithGrowUpSelResult(bool refetch)
{
    const bool quietly = !refetch && m_kit->isQuietLoad();
    // A load the user did not ask for (after a write of unknown outcome, a lost comment's among
    // them) leaves an open comment bar and its text as they are: the comment is sent again from
    // there. The bar follows its record by id, wherever the new rows put it.
    if (!quietly) {
        closeCommentBar();
    }
    GrowthRecordRequests::ListQuery query;
    query.type = m_type;
    query.pageIndex = refetch ? 0 : m_pageIndex;
    query.pageSize = refetch ? int(m_processData.size()) : kPageSize;
    query.teacherChildIDs = m_teacherChildIDs;
    if (refetch && query.pageSize == 0) {
        return;
    }
    // Only the latest page load fills the list: a first page asked again in place of one on
    // its way would otherwise land twice.
    const RequestSerial::Ticket ticket = refetch ? 0 : m_pageSerial.next();
    GrowthRecordRequests::list(
        this, query,
        [this, refetch, ticket](const Result<QList<GrowthRecordModel>>& result) {
            if (refetch) {
                if (result.value) {
                    m_processData = *result.value;
                    m_kit->reloadData();
                }
                return;
            }
            if (!m_pageSerial.isCurrent(ticket) ||
                m_reloadAfterWrites->answered(result.value.has_value())) {
                return;
            }
            if (!result.value) {
                m_kit->endLoading(true);
                m_kit->showEmpty(m_processData.isEmpty());
                return;
            }
            applyPage(*result.value);
        },
        quietly);
}

void GrowthTimelineScreen::applyPage(const QList<GrowthRecordModel>& rows)
{
    if (m_isReload) {
        m_processData.clear();
        m_isReload = false;
    }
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

void GrowthTimelineScreen::networkWithMessage(bool quietly)
{
    GrowthRecordRequests::unreadCount(
        this,
        [this](const Result<GrowthUnreadModel>& result) {
            if (result.value) {
                drawNoReadViewWithData(*result.value);
            }
        },
        quietly);
}

void GrowthTimelineScreen::drawNoReadViewWithData(const GrowthUnreadModel& data)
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
        auto* cover = new QPushButton(bar);
        cover->setObjectName(QStringLiteral("noReadButton"));
        cover->setFlat(true);
        cover->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        cover->setGeometry(0, 0, w, 30);
        connect(cover, &QPushButton::clicked, this, [this] {
            if (NavigationController* nav = navigationController()) {
                nav->pushViewController(new GrowthUnreadScreen, true);
            }
        });
    }
    m_noReadView->findChild<QLabel*>(QStringLiteral("noReadLabel"))
        ->setText(QStringLiteral("有%1条新消息").arg(data.no_read()));
    auto* head = m_noReadView->findChild<ImageView*>(QStringLiteral("noReadHead"));
    WebImageLoading::setImageWithURL(head, QUrl(data.img_thumbnail()),
                                     GrowthPictures::defaultHead(24));
    // Whole and tappable, also while the header buttons are away.
    ViewFade::fadeTo(m_noReadView, 1, 0);
    m_noReadView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_noReadView->show();
    m_noReadView->raise();
}

void GrowthTimelineScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        const auto me = BaseUser::shareInstance().userIdentity();
        if (me && me->uid_child().toLongLong() == 0 && me->user_type().toInt() == 1) {
            AlertPresenter::shareInstance().showMessage(
                QStringLiteral("当前账号无学生信息，无法发布成长轨迹!"));
            return;
        }
        if (NavigationController* nav = navigationController()) {
            nav->pushViewController(new NewGrowthRecordScreen, true);
        }
        return;
    }
    FormScreen::navBarButtonItemAction(sender);
}

void GrowthTimelineScreen::clickUpButton()
{
    if (m_type == 2 || userType() != 1) {
        pushTimeline(1, QStringLiteral("我发布的"));
    } else {
        pushTimeline(2, QStringLiteral("我孩子的"));
    }
}

void GrowthTimelineScreen::clickDownButton()
{
    if (userType() != 0) {
        pushTimeline(3, QStringLiteral("老师发布的"));
        return;
    }
    auto* chooser = new GrowthClassChooserScreen;
    chooser->setIsCanUnStudent(1);
    QPointer<GrowthTimelineScreen> self(this);
    chooser->setDelegate([self](const QList<ClassStudentModel>&, const QString& studentIDs) {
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

void GrowthTimelineScreen::pushTimeline(int type, const QString& title)
{
    auto* timeline = new GrowthTimelineScreen;
    timeline->setType(type);
    timeline->setTitle(title);
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(timeline, true);
    } else {
        timeline->deleteLater();
    }
}

int GrowthTimelineScreen::numberOfRows(TableView*, int)
{
    return int(m_processData.size());
}

TableViewCell* GrowthTimelineScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<GrowthTimelineCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(GrowthTimelineCell::kIdentifier)));
    const GrowthRecordModel& record = m_processData.at(indexPath.row);
    const bool demo = BaseUser::shareInstance().isFreeExperience();
    cell->setIsMyProcess(!demo && record.isOwnedBy(myUid()));
    cell->setIsPinglun(!m_sayId.isEmpty() && record.details_id() == m_sayId);
    cell->setPressAmazing(
        [this](const GrowthRecordModel& r, bool liked) { pressAmazing(r, liked); });
    cell->setPressDeleButton([this](const GrowthRecordModel& r) { pressDelete(r); });
    cell->setModel(record, this);
    cell->detailsView()->setRow(indexPath.row);
    return cell;
}

int GrowthTimelineScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    const GrowthRecordModel& record = m_processData.at(indexPath.row);
    // A record's text and pictures never change under its id, so its height is measured once.
    const QString key = record.details_id();
    if (key.isEmpty()) {
        return GrowthTimelineCell::heightFor(record);
    }
    const auto it = m_heights.constFind(key);
    if (it != m_heights.cend()) {
        return *it;
    }
    // Laying out a record's text is the costly part of a long timeline: the first screen's
    // rows are measured now, the others are estimated and measured right after the first paint.
    if (indexPath.row < kRowsMeasuredAtOnce) {
        const int height = GrowthTimelineCell::heightFor(record);
        m_heights.insert(key, height);
        return height;
    }
    scheduleMeasuring();
    return GrowthTimelineCell::estimatedHeightFor(record);
}

void GrowthTimelineScreen::scheduleMeasuring()
{
    if (m_measuringScheduled) {
        return;
    }
    m_measuringScheduled = true;
    // A frame later: the first paint comes first.
    QTimer::singleShot(16, this, [this] { measureSomeRows(); });
}

void GrowthTimelineScreen::measureSomeRows()
{
    // A few hundred rows a turn keep the window answering; the table takes the exact heights
    // once every row has one.
    constexpr int kRowsPerTurn = 200;
    int measured = 0;
    for (const GrowthRecordModel& record : std::as_const(m_processData)) {
        const QString key = record.details_id();
        if (key.isEmpty() || m_heights.contains(key)) {
            continue;
        }
        m_heights.insert(key, GrowthTimelineCell::heightFor(record));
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

void GrowthTimelineScreen::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < m_processData.size()) {
        openDetails(m_processData.at(indexPath.row).details_id());
    }
}

void GrowthTimelineScreen::openDetails(const QString& recordId)
{
    NavigationController* nav = navigationController();
    if (!nav || recordId.isEmpty()) {
        return;
    }
    auto* detail = new GrowthRecordScreen;
    detail->setGrowth_id(recordId);
    QPointer<GrowthTimelineScreen> self(this);
    detail->setOnUnliked([self] {
        if (self) {
            self->processDetailsUnliked();
        }
    });
    nav->pushViewController(detail, true);
}

void GrowthTimelineScreen::processDetailsUnliked()
{
    didChangeData();
}

std::optional<int> GrowthTimelineScreen::rowOf(const QString& recordId) const
{
    for (int i = 0; i < m_processData.size(); ++i) {
        if (m_processData.at(i).details_id() == recordId) {
            return i;
        }
    }
    return std::nullopt;
}

void GrowthTimelineScreen::replaceRecord(const GrowthRecordModel& record)
{
    const auto row = rowOf(record.details_id());
    if (!row) {
        return;
    }
    m_processData[*row] = record;
    tableView()->reloadRows({IndexPath{0, *row}});
}

void GrowthTimelineScreen::pressAmazing(const GrowthRecordModel& record, bool liked)
{
    const QString id = record.details_id();
    // A second tap while the first is on its way would send the same change twice.
    if (id.isEmpty() || m_pendingLikes.contains(id)) {
        return;
    }
    m_pendingLikes.insert(id);
    // The block hears every answer: the first, a late one, and the state found without sending.
    GrowthRecordOperation::toggleLike(id, liked, this, [this, id](const WriteResult& result) {
        m_pendingLikes.remove(id);
        if (!result.isDone()) {
            return;
        }
        // The state the service holds: told twice (a late answer after a load that read it),
        // the row counts the like once.
        const auto row = rowOf(id);
        if (row && m_processData.at(*row).isLiked() != result.value.toBool()) {
            replaceRecord(m_processData.at(*row).liked(result.value.toBool()));
        }
        didChangeData();
    });
}

void GrowthTimelineScreen::pressDelete(const GrowthRecordModel& record)
{
    const QString id = record.details_id();
    QPointer<GrowthTimelineScreen> self(this);
    AlertPresenter::shareInstance().showTitle(
        QStringLiteral("提示！"), QStringLiteral("确认删除？"), QStringLiteral("取消"),
        QStringLiteral("删除"), [self, id](AlertView*, int index) {
            // A record confirmed while another's deletion is on its way is deleted after it.
            if (!self || index != 1) {
                return;
            }
            self->m_deleteId = id;
            self->m_deleteFlow->submit();
        });
}

void GrowthTimelineScreen::growthRecordCardPressComment(GrowthRecordCardView*,
                                                        const GrowthRecordModel& model, bool)
{
    openComment(model);
}

void GrowthTimelineScreen::openComment(const GrowthRecordModel& record)
{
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
    setFormPlaceholder(QStringLiteral("输入你想说的..."));
    showCommentBar();
}

void GrowthTimelineScreen::commentBarText(CommentBarView*, const QString& textViewText)
{
    sendComment(textViewText);
}

void GrowthTimelineScreen::sendComment(const QString& text)
{
    if (m_sayId.isEmpty()) {
        return;
    }
    m_commentText = text;
    m_commentPressed = m_commentFlow->submit();
}

void GrowthTimelineScreen::closeCommentBar()
{
    if (m_commentFlow->isInFlight()) {
        return;
    }
    removeTextView();
    m_sayId.clear();
}

void GrowthTimelineScreen::didChangeData()
{
    refreshOtherTimelines(false);
}

void GrowthTimelineScreen::didChangeData_del()
{
    refreshOtherTimelines(true);
}

void GrowthTimelineScreen::refreshOtherTimelines(bool fromFirstPage)
{
    NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    for (ViewController* vc : nav->viewControllers()) {
        auto* timeline = qobject_cast<GrowthTimelineScreen*>(vc);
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

void GrowthTimelineScreen::scrolled()
{
    // The list moving itself to show a quiet load under its header is no scroll of the user's:
    // the comment being written stays open.
    if (m_kit->isQuietLoad()) {
        return;
    }
    downTextView();
    const int offset = tableView()->contentOffset();
    if (offset <= 0) {
        closeCommentBar();
        return;
    }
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

void GrowthTimelineScreen::setHeaderShown(bool shown)
{
    // The state changes now; the drawing follows over half a second. A view on its way out
    // takes no taps.
    constexpr int kFadeMs = 500;
    const auto fade = [](QWidget* view, bool in) {
        view->setAttribute(Qt::WA_TransparentForMouseEvents, !in);
        if (in) {
            if (view->isHidden()) {
                ViewFade::fadeTo(view, 0, 0);
                view->show();
            }
            ViewFade::fadeTo(view, 1, kFadeMs);
            return;
        }
        QPointer<QWidget> guard(view);
        ViewFade::fadeTo(view, 0, kFadeMs, [guard] {
            if (guard) {
                guard->hide();
            }
        });
    };
    for (const QPointer<Button>& button : m_headerButtons) {
        if (button) {
            fade(button, shown);
        }
    }
    if (m_noReadView) {
        const bool unread = m_noReadData && m_noReadData->no_read().trimmed().toInt() != 0;
        if (!shown || unread) {
            fade(m_noReadView, shown);
        } else {
            ViewFade::fadeTo(m_noReadView, 0, 0);
            m_noReadView->hide();
        }
    }
}
