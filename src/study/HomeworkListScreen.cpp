#include "study/HomeworkListScreen.h"

#include "common/Tools.h"
#include "platform/Application.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "session/AllClassesText.h"
#include "session/BaseUser.h"
#include "session/FeatureRights.h"
#include "session/SubjectCache.h"
#include "session/UserIdentity.h"
#include "study/ClassHubScreen.h"
#include "study/HomeworkActionPopupView.h"
#include "study/HomeworkDayScreen.h"
#include "study/HomeworkDeletion.h"
#include "study/HomeworkDetailScreen.h"
#include "study/HomeworkRequests.h"
#include "study/HomeworkRowCell.h"
#include "ui/ListScreenKit.h"
#include "ui/MoreItemPicture.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/RowActionButton.h"
#include "ui/SwipeActionCell.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteSubject.h"

#include <QSet>
#include <utility>

namespace
{
constexpr int kPublishFeature = 16;
constexpr int kDeleteFeature = 17;
} // namespace

HomeworkListScreen::HomeworkListScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("CGHomeworkViewController"));
}

HomeworkListScreen::~HomeworkListScreen()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    SubjectCache::deleDataSource_quanxiaSubject();
}

bool HomeworkListScreen::isTeacher() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity && identity->user_type().toInt() == 0;
}

TableView* HomeworkListScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void HomeworkListScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("家庭作业"));
    m_dataSource.clear();
    m_pageIndex = 1;
    m_pageSize = HomeworkRequests::kPageSize;
    if (isTeacher()) {
        setRightItemImage(MoreItemPicture::pixmap());
    } else {
        setRightItemTitle(QStringLiteral("筛选"));
        // The homework by day under its month calendar, next to the filter.
        auto* days = new BarButtonItem(QStringLiteral("日历"), [this] { openDays(); });
        days->setObjectName(QStringLiteral("homeworkDaysItem"));
        QList<BarButtonItem*> items = navigationItem()->rightBarButtonItems();
        items.prepend(days);
        navigationItem()->setRightBarButtonItems(items);
    }
    m_kit = new ListScreenKit(this, this, this);
    TableView* table = m_kit->tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setRowHeight(isTeacher() ? 150 : 130);
    for (bool teacher : {false, true}) {
        for (bool image : {false, true}) {
            const QString id = HomeworkRowCell::identifierFor(teacher, image);
            table->registerCell(id, [id] { return new HomeworkRowCell(id); });
        }
    }
    m_swipe.attach(table);
    m_swipe.closeWhenListMoves();
    m_swipe.onPress([this] {
        if (m_teacher_search_view) {
            m_teacher_search_view->hideAnimate();
        }
    });
    connect(table, &TableView::didScroll, this, [this] {
        if (m_teacher_search_view) {
            m_teacher_search_view->hideAnimate();
        }
    });
    m_kit->setLoadFirstPage([this] { networkReload(); });
    m_kit->setLoadNextPage([this] { networkAdd(); });
    // That reload runs under the list's own header only: the list stays usable while a silent
    // service keeps it waiting.
    m_reloadAfterWrites =
        new ReloadAfterUnsettledWrites(this, [this] { m_kit->reloadFirstPageQuietly(); });
    // A homework published, changed or deleted through the days opened from here is listed as
    // the service now holds it once this screen shows again, without a pull; the filter in force
    // stays.
    NotificationCenter::defaultCenter().addObserver(
        HomeworkDayScreen::changedNotification(), this,
        [this](const Notification&) { loadAgainWhenShown(); });
    m_kit->showEmpty(true);
    m_kit->beginRefreshing();
}

void HomeworkListScreen::loadAgainWhenShown()
{
    if (isShown()) {
        m_kit->reloadFirstPageQuietly();
    } else {
        m_reload = true;
    }
}

void HomeworkListScreen::viewDidAppear(bool animated)
{
    FormScreen::viewDidAppear(animated);
    if (m_reload && m_kit) {
        m_reload = false;
        m_kit->beginRefreshing();
    }
}

void HomeworkListScreen::networkWithList(bool reload)
{
    // Pages follow from the rows held; rows already listed (a short page asked again, a row
    // shifted by a delete) are not listed twice.
    m_pageIndex = reload ? 1 : int(m_dataSource.size()) / m_pageSize + 1;
    QString date;
    QString classIds;
    QString subjects;
    if (m_selected_model) {
        classIds = m_selected_model->select_classIDs;
        subjects = m_selected_model->select_subjectIDs;
        if (m_selected_model->select_date != QStringLiteral("选择时间")) {
            date = m_selected_model->select_date;
        }
    }
    const quint64 generation = ++m_generation;
    QPointer<HomeworkListScreen> self(this);
    HomeworkRequests::homework_network_listWithPageindex(
        this, m_pageIndex, classIds, date, subjects,
        [self, reload, generation](bool ok, const HomeworkRequests::Models& models) {
            if (!self || generation != self->m_generation) {
                return;
            }
            // An answer read before a write of unknown outcome landed: a newer load replaces it.
            if (self->m_reloadAfterWrites->answered(ok)) {
                return;
            }
            if (!ok) {
                self->m_kit->endLoading(!self->m_dataSource.isEmpty() &&
                                        self->m_dataSource.size() % self->m_pageSize == 0);
                return;
            }
            self->closeOpenRow(false);
            int added = 0;
            if (reload) {
                self->m_dataSource.clear();
            }
            QSet<QString> listed;
            for (const auto& m : std::as_const(self->m_dataSource)) {
                listed.insert(m->homework_id);
            }
            for (const auto& m : models) {
                if (!listed.contains(m->homework_id)) {
                    listed.insert(m->homework_id);
                    self->m_dataSource.append(m);
                    ++added;
                }
            }
            // A homework read over this list before its row had come.
            for (const QString& id : std::exchange(self->m_readBeforeListed, {})) {
                self->markRead(id);
            }
            const int total = int(self->m_dataSource.size());
            const bool more = total > 0 && total % self->m_pageSize == 0 &&
                              (reload ? !models.isEmpty() : added > 0);
            self->m_kit->reloadData();
            self->m_kit->endLoading(more);
            self->m_kit->showEmpty(self->m_dataSource.isEmpty());
        },
        reload && m_kit->isQuietLoad());
}

int HomeworkListScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

QList<RowActionButton*> HomeworkListScreen::makeActions(const HomeworkRowModel& model, int row)
{
    auto make = [this, &model, row](int type) {
        RowActionButton* button =
            SwipeActionCell::makeAction(type, row, 149, this, [this](RowActionButton* tapped) {
                deleteOrEditHomeworkWithButton(tapped);
            });
        button->homework_id = model.homework_id;
        return button;
    };
    QList<RowActionButton*> actions;
    if (model.status_name == QStringLiteral("待审核")) {
        actions << make(0) << make(1); // the first is the rightmost
    } else if (model.status_name == QStringLiteral("未通过") ||
               model.status_name == QStringLiteral("审核通过")) {
        actions << make(0);
    }
    return actions;
}

TableViewCell* HomeworkListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const auto& model = m_dataSource.at(indexPath.row);
    const bool teacher = isTeacher();
    auto* cell = static_cast<HomeworkRowCell*>(tableView->dequeueReusableCell(
        HomeworkRowCell::identifierFor(teacher, !model->mes_pic.isEmpty())));
    cell->setModel(model);
    const QString homeworkId = model->homework_id;
    QPointer<HomeworkListScreen> self(this);
    cell->pressOther([self, homeworkId] {
        if (self) {
            const int row = self->rowOf(homeworkId);
            if (row >= 0) {
                self->didSelectRow(self->tableView(), IndexPath{0, row});
            }
        }
    });
    const auto identity = BaseUser::shareInstance().userIdentity();
    // A teacher opens the actions of their own homework only.
    if (teacher && identity && model->uid_send == identity->uid()) {
        cell->setActions(makeActions(*model, indexPath.row));
    } else {
        cell->setActions({});
    }
    if (indexPath.row == m_swipe.openedRow()) {
        cell->setOffset(cell->openWidth());
    }
    return cell;
}

int HomeworkListScreen::rowOf(const QString& homeworkId) const
{
    for (int i = 0; i < m_dataSource.size(); ++i) {
        if (m_dataSource.at(i)->homework_id == homeworkId) {
            return i;
        }
    }
    return -1;
}

void HomeworkListScreen::openRow(int row)
{
    m_swipe.openRow(row);
}

void HomeworkListScreen::closeOpenRow(bool animated)
{
    m_swipe.closeOpenRow(animated);
}

void HomeworkListScreen::deleteOrEditHomeworkWithButton(RowActionButton* button)
{
    if (BaseUser::shareInstance().isFreeExperience()) {
        closeOpenRow(true);
        AlertPresenter::shareInstance().showMessage(QStringLiteral("体验账号无法操作"));
        return;
    }
    const QString homeworkId = button->homework_id;
    if (button->type == 1) {
        closeOpenRow(true);
        if (FeatureRights::checkPermissionSetting(kPublishFeature)) {
            pushPublish(1, homeworkId);
        }
        return;
    }
    if (!FeatureRights::checkPermissionSetting(kDeleteFeature)) {
        return;
    }
    QPointer<HomeworkListScreen> self(this);
    AlertPresenter::shareInstance().showTitle(
        QString(), QStringLiteral("删除后无法恢复，确认删除？"), QStringLiteral("取消"),
        QStringLiteral("删除"), [self, homeworkId](AlertView*, int index) {
            if (!self) {
                return;
            }
            if (index != 1) {
                self->closeOpenRow(true);
                return;
            }
            self->m_swipe.forgetOpenRow();
            self->deleteHomework(homeworkId);
        });
}

void HomeworkListScreen::deleteHomework(const QString& homeworkId)
{
    if (!m_deletion) {
        // Back leaves during a delete: the delete still ends once, and the list shown then
        // loads again.
        m_deletion = HomeworkDeletion::make(
            this, [this](const QString& id) { removeHomework(id); },
            WriteFlowBinding::Back::Leaves);
    }
    m_deletion->remove(homeworkId);
}

void HomeworkListScreen::removeHomework(const QString& homeworkId)
{
    // The list may have been reloaded meanwhile: the row goes by its homework, not by the
    // position it had when the button was made.
    const int row = rowOf(homeworkId);
    if (row < 0) {
        return;
    }
    closeOpenRow(false);
    m_dataSource.removeAt(row);
    m_kit->reloadData();
    m_kit->showEmpty(m_dataSource.isEmpty());
}

void HomeworkListScreen::pushPublish(int publishType, const QString& homeworkId)
{
    // "全部年级" goes out as the teacher's classes by id. Loaded now, they are at hand when the
    // homework is sent, which then goes out at once, within the compose screen's write.
    AllClassesText::explicitIds(QStringLiteral(" "), {}, {});
    auto* compose = new ComposeScreen;
    compose->setControllerType(1);
    compose->setPublishType(publishType);
    compose->setDelegate(this);
    if (publishType == 1) {
        compose->setMes_id(homeworkId.toInt());
    }
    NavigationController* nav = navigationController();
    if (!nav) {
        delete compose;
        return;
    }
    nav->pushViewController(compose, true);
    // A change names its homework as the day screen's publisher and the delete do: pressed
    // again, or on this screen opened again, it waits until the service has ended an earlier
    // write to the homework, which would otherwise land last and undo it.
    if (publishType == 1 && compose->writeFlow()) {
        const QString subject = WriteSubject::of(QStringLiteral("homework"), homeworkId);
        compose->writeFlow()->writesTo([subject] { return subject; });
    }
}

void HomeworkListScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (m_teacher_search_view) {
        m_teacher_search_view->hideAnimate();
    }
    closeOpenRow(true);
    if (indexPath.row < 0 || indexPath.row >= m_dataSource.size()) {
        return;
    }
    auto* detail = qobject_cast<HomeworkDetailScreen*>(Storyboard::instantiate(
        HomeworkDetailScreen::storyboardName(), HomeworkDetailScreen::identifier()));
    NavigationController* nav = navigationController();
    if (!detail || !nav) {
        delete detail;
        return;
    }
    const QString homeworkId = m_dataSource.at(indexPath.row)->homework_id;
    QPointer<HomeworkListScreen> self(this);
    detail->didFinishRead([self, homeworkId](bool ok) {
        if (self && ok && !self->isTeacher()) {
            self->markRead(homeworkId);
        }
    });
    detail->setHomework_ID(homeworkId.toInt());
    nav->pushViewController(detail, true);
}

void HomeworkListScreen::markRead(const QString& homeworkId)
{
    const int row = rowOf(homeworkId);
    if (row < 0) {
        // Opened from a push over a list still loading: marked when its row comes.
        m_readBeforeListed.insert(homeworkId);
        return;
    }
    // Only a row that was unread lowers the badge; one already read leaves it alone.
    if (m_dataSource.at(row)->status != QLatin1String("0")) {
        return;
    }
    m_dataSource.at(row)->status = QStringLiteral("1");
    tableView()->reloadRows({IndexPath{0, row}});
    if (Application::sharedApplication().applicationIconBadgeNumber() > 0) {
        Tools::applicationIconBadgeNumberMinusOne();
    }
}

void HomeworkListScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    if (!sender || sender != rightBtnItem()) {
        return;
    }
    if (!isTeacher()) {
        goFiltrateHomework();
        return;
    }
    toggleTeacherView();
}

void HomeworkListScreen::toggleTeacherView()
{
    if (!m_teacher_search_view) {
        auto* popup = new HomeworkActionPopupView(this);
        const int w = width() / 3;
        popup->setGeometry(width() * 2 / 3 - 5, 0, w, 130);
        QPointer<HomeworkListScreen> self(this);
        popup->didPressButton([self](int kind) {
            if (!self) {
                return;
            }
            if (kind == 0) {
                self->goFiltrateHomework();
                return;
            }
            if (kind == 2) {
                self->openDays();
                return;
            }
            if (BaseUser::shareInstance().isFreeExperience()) {
                AlertPresenter::shareInstance().showMessage(QStringLiteral("体验账号无法操作"));
                return;
            }
            if (FeatureRights::checkPermissionSetting(kPublishFeature)) {
                self->pushPublish(0, QString());
            }
        });
        m_teacher_search_view = popup;
    }
    if (m_teacher_search_view->isHidden()) {
        m_teacher_search_view->showAnimate();
    } else {
        m_teacher_search_view->hideAnimate();
    }
}

void HomeworkListScreen::openDays()
{
    NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    // A teacher's days are a class's: the class list comes first, then that class's days,
    // from which the teacher also publishes for the class.
    const bool teacher = isTeacher();
    ViewController* next = teacher ? Storyboard::instantiate(ClassHubScreen::storyboardName(),
                                                             ClassHubScreen::identifier())
                                   : Storyboard::instantiate(HomeworkDayScreen::storyboardName(),
                                                             HomeworkDayScreen::identifier());
    if (auto* classes = qobject_cast<ClassHubScreen*>(next)) {
        classes->setType(0);
    }
    if (next) {
        nav->pushViewController(next, true);
    }
}

void HomeworkListScreen::goFiltrateHomework()
{
    auto* filter = new HomeworkFilterScreen;
    filter->setDelegate(this);
    // Every visit starts empty, on a model of its own: the filter in force stays as it is
    // until "完成" hands back a new one, so leaving the form by its back button keeps it.
    auto blank = std::make_shared<HomeworkRowModel>();
    blank->select_date = QStringLiteral("选择时间");
    blank->select_classNames = QStringLiteral("请选择班级");
    filter->setSelect_model(blank);
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(filter, true);
    } else {
        delete filter;
    }
}

void HomeworkListScreen::HomeworkFiltrateDidSelected(HomeworkFilterScreen*,
                                                     const std::shared_ptr<HomeworkRowModel>& model)
{
    m_selected_model = model;
    m_reload = true;
}

void HomeworkListScreen::PublishViewController_didFinish(ComposeScreen*)
{
    m_selected_model.reset();
    // The compose screen may have closed before it tells us, so this screen can be showing
    // already.
    NavigationController* nav = navigationController();
    if (nav && nav->topViewController() == this && m_kit) {
        m_kit->beginRefreshing();
        return;
    }
    m_reload = true;
}
