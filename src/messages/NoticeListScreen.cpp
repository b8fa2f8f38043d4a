#include "messages/NoticeListScreen.h"

#include "messages/ComposeScreen.h"
#include "messages/MessagesLog.h"
#include "messages/NoticeActionPopupView.h"
#include "messages/NoticeListHolder.h"
#include "messages/NoticeSearchView.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "session/BaseUser.h"
#include "session/FeatureRights.h"
#include "session/HomeworkListsHolder.h"
#include "ui/MoreItemPicture.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace
{
// Segment -> list type: all, unread, read, sent by me.
constexpr int kPageTypes[4] = {NotificationListView::All, NotificationListView::Unread,
                               NotificationListView::Read, NotificationListView::Mine};
constexpr int kPublishPermission = 20;
} // namespace

NoticeListScreen::NoticeListScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("NotificationViewController"));
    setTitle(QStringLiteral("学校通知"));
}

bool NoticeListScreen::isParent() const
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    return identity && identity->user_type().toInt() == 1;
}

void NoticeListScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    m_changeSwitch = new QTabBar(this);
    m_changeSwitch->setObjectName(QStringLiteral("changeSwitch"));
    m_changeSwitch->setDrawBase(false);
    m_changeSwitch->setExpanding(true);
    m_changeSwitch->setStyleSheet(QStringLiteral(
        "QTabBar::tab { color: rgb(47,186,204); background: white; border: 1px solid "
        "rgb(47,186,204); padding: 5px 4px; min-width: 64px; font-size: 14px; }"
        "QTabBar::tab:selected { color: white; background: rgb(47,186,204); }"));
    for (const QString& title : {QStringLiteral("全部"), QStringLiteral("未读"),
                                 QStringLiteral("已读"), QStringLiteral("我发布的")}) {
        m_changeSwitch->addTab(title);
    }
    // Parents publish nothing, so they have no sent-by-me page.
    if (isParent()) {
        m_changeSwitch->removeTab(3);
    }
    m_changeSwitch->setCurrentIndex(1);
    layout->addWidget(m_changeSwitch, 0, Qt::AlignHCenter);

    m_scrollView = new QWidget(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    layout->addWidget(m_scrollView, 1);
    m_strip = new QWidget(m_scrollView);

    if (isParent()) {
        setRightItemTitle(QStringLiteral("搜索"));
    } else {
        setRightItemImage(MoreItemPicture::pixmap());
    }
    addSegue(QStringLiteral("goNotificationDetails"),
             {QStringLiteral("Notification"), QStringLiteral("NotificationDetailsVC")});
    makePage(1);
    movePager(1);
    connect(m_changeSwitch, &QTabBar::currentChanged, this, &NoticeListScreen::segmentAction);
}

NotificationListView* NoticeListScreen::page(int segment) const
{
    return segment >= 0 && segment < 4 ? m_pages[segment].data() : nullptr;
}

NotificationListView* NoticeListScreen::makePage(int segment)
{
    if (!m_pages[segment]) {
        auto* view = new NotificationListView(QRect(), kPageTypes[segment], m_strip);
        view->setDelegate(this);
        m_pages[segment] = view;
        layoutPages();
        view->show();
    }
    return m_pages[segment];
}

void NoticeListScreen::layoutPages()
{
    if (!m_scrollView) {
        return;
    }
    const int w = m_scrollView->width();
    const int h = m_scrollView->height();
    m_strip->setGeometry(-m_currentPage * w, 0, 4 * w, h);
    for (int i = 0; i < 4; ++i) {
        if (m_pages[i]) {
            m_pages[i]->setGeometry(i * w, 0, w, h);
        }
    }
}

void NoticeListScreen::resizeEvent(QResizeEvent* event)
{
    FormScreen::resizeEvent(event);
    layoutPages();
}

void NoticeListScreen::movePager(int segment)
{
    m_currentPage = segment;
    layoutPages();
}

void NoticeListScreen::segmentAction(int index)
{
    dismissTeacherView();
    if (index < 0 || index > 3) {
        return;
    }
    makePage(index);
    movePager(index);
}

void NoticeListScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender == backBtnItem()) {
        if (m_searhView) {
            closeSearchView();
            return;
        }
        // Requests still running finish by themselves; their pages are gone with the screen.
        dismiss();
        return;
    }
    if (sender != rightBtnItem()) {
        FormScreen::navBarButtonItemAction(sender);
        return;
    }
    if (isParent()) {
        showSearchView();
        return;
    }
    if (!m_teacher_View) {
        m_teacher_View = new NoticeActionPopupView(this);
        m_teacher_View->resize(std::max(width() / 3, m_teacher_View->sizeHint().width()),
                               m_teacher_View->sizeHint().height());
        m_teacher_View->move(width() - m_teacher_View->width() - 5, 0);
        QPointer<NoticeListScreen> self(this);
        m_teacher_View->didPressButton([self](int choice) {
            if (!self) {
                return;
            }
            self->m_teacher_View->hide();
            if (choice == 1) {
                if (FeatureRights::checkPermissionSetting(kPublishPermission)) {
                    self->goPublishNotification(QString());
                }
            } else {
                self->showSearchView();
            }
        });
        m_teacher_View->hide();
    }
    m_teacher_View->move(width() - m_teacher_View->width() - 5, 0);
    m_teacher_View->setVisible(m_teacher_View->isHidden());
    m_teacher_View->raise();
}

void NoticeListScreen::dismissTeacherView()
{
    if (m_teacher_View && !m_teacher_View->isHidden()) {
        m_teacher_View->hide();
    }
}

void NoticeListScreen::showSearchView()
{
    setUseRightItem(false);
    if (m_searhView) {
        return;
    }
    const int type = m_currentPage == 3 ? NotificationListView::SearchMine
                                        : NotificationListView::SearchReceived;
    auto* search = new NoticeSearchView(QRect(0, 0, width(), height()), type, this);
    m_searhView = search;
    QPointer<NoticeListScreen> self(this);
    search->dismissSelfBlock([self] {
        if (self) {
            self->closeSearchView();
        }
    });
    search->didChangeValues([self](bool deleted) {
        if (!self) {
            return;
        }
        if (!deleted) {
            self->performSegue(QStringLiteral("goNotificationDetails"));
        }
        self->reloadAll();
    });
    search->didEditValues([self](const QString& notiID) {
        if (self) {
            self->goPublishNotification(notiID);
        }
    });
    search->show();
    search->raise();
    showAnimateWithView(search, 0);
}

void NoticeListScreen::closeSearchView()
{
    QPointer<NoticeSearchView> search = m_searhView;
    m_searhView = nullptr;
    if (search) {
        hideAnimateWithView(search, 0, [search] {
            if (search) {
                search->deleteLater();
            }
        });
    }
    setUseRightItem(true);
    if (isParent()) {
        setRightItemTitle(QStringLiteral("搜索"));
    }
}

namespace
{
// Hears the compose screen's result for the list; a child of the list, so it goes with it.
class ComposeFinishListener : public QObject, public ComposeScreenDelegate
{
public:
    explicit ComposeFinishListener(NoticeListScreen* list) : QObject(list), m_list(list)
    {
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("composeFinishListener"); }
    void PublishViewController_didFinish(ComposeScreen*) override
    {
        m_list->PublishViewController_didFinish();
    }

private:
    NoticeListScreen* m_list;
};
} // namespace

void NoticeListScreen::goPublishNotification(const QString& notiID)
{
    LPLOG(lcMessages) << "发布通知: publishType=" << (notiID.isEmpty() ? 0 : 1)
                      << " controllerType=2 mes_id=" << notiID.toInt();
    auto* compose = qobject_cast<ComposeScreen*>(
        Storyboard::instantiate(ComposeScreen::storyboardName(), ComposeScreen::identifier()));
    NavigationController* nav = navigationController();
    if (!compose || !nav) {
        delete compose;
        return;
    }
    compose->setControllerType(2);
    compose->setPublishType(notiID.isEmpty() ? 0 : 1);
    compose->setMes_id(notiID.toInt());
    auto* listener = dynamic_cast<ComposeFinishListener*>(
        findChild<QObject*>(ComposeFinishListener::name(), Qt::FindDirectChildrenOnly));
    compose->setDelegate(listener ? listener : new ComposeFinishListener(this));
    nav->pushViewController(compose, true);
}

void NoticeListScreen::PublishViewController_didFinish()
{
    if (isParent()) {
        return;
    }
    makePage(3);
    {
        const QSignalBlocker blocker(m_changeSwitch);
        m_changeSwitch->setCurrentIndex(3);
    }
    movePager(3);
    reloadAll();
}

void NoticeListScreen::reloadAll(NotificationListView* except, bool skipMine)
{
    for (int i = 0; i < 4; ++i) {
        NotificationListView* view = m_pages[i];
        if (!view || view == except || (skipMine && i == 3)) {
            continue;
        }
        view->reloadData();
    }
}

void NoticeListScreen::notificationListView(NotificationListView* view,
                                            const QList<NotificationListModel>& notis,
                                            int selectIndex)
{
    NoticeListHolder& holder = NoticeListHolder::shareInstance();
    holder.allNoti = notis;
    holder.selectIndex = selectIndex;
    holder.type = view->type();
    performSegue(QStringLiteral("goNotificationDetails"));
}

void NoticeListScreen::notificationListView_Finish(NotificationListView*)
{
    const NoticeListHolder& holder = NoticeListHolder::shareInstance();
    if (holder.type == NotificationListView::Unread) {
        for (int segment : {0, 2, 1}) {
            if (m_pages[segment]) {
                m_pages[segment]->reloadData();
            }
        }
        if (const auto shown = holder.selectedRow()) {
            NoticeListHolder::shareInstance().lowerBadgeForNotice(*shown);
        }
    } else if (holder.type == NotificationListView::All) {
        for (int segment : {2, 1}) {
            if (m_pages[segment]) {
                m_pages[segment]->reloadData();
            }
        }
    }
}

void NoticeListScreen::notificationListView_Edit(NotificationListView*, const QString& notiID)
{
    goPublishNotification(notiID);
}

void NoticeListScreen::notificationListView_Dele(NotificationListView* view)
{
    reloadAll(view, true);
}

void NoticeListScreen::notificationListView_scroll(NotificationListView*)
{
    dismissTeacherView();
}

void NoticeListScreen::notificationDetailsVC(NoticeDetailScreen*)
{
    NotificationListView* target = nullptr;
    switch (m_currentPage) {
    case 0:
        target = m_pages[0];
        break;
    case 1:
        break; // the unread page shrinks as notices are read; it is reloaded instead
    case 2:
        target = m_pages[2];
        break;
    default:
        target = m_pages[3];
        break;
    }
    if (target) {
        target->beginLoadMore();
    }
}

void NoticeListScreen::notificationDetailsVC_UnRead(NoticeDetailScreen*)
{
    if (m_pages[1]) {
        m_pages[1]->beginReload();
    }
}

void NoticeListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    FormScreen::prepareForSegue(segue, sender);
    if (auto* detail = qobject_cast<NoticeDetailScreen*>(segue.destination)) {
        detail->setDelegate(this);
    }
}

void NoticeListScreen::viewWillDisappear(bool animated)
{
    dismissTeacherView();
    FormScreen::viewWillDisappear(animated);
}

void NoticeListScreen::viewDidDisappear(bool animated)
{
    FormScreen::viewDidDisappear(animated);
    HomeworkListsHolder::deleDatasource();
}
