#pragma once
// The notice list screen: all, unread, read and sent-by-me pages side by side, switched by
// segments; a search, and for teachers a chooser that also opens publishing. Tapping a
// notice opens its detail; the screen reloads the pages the detail and the pages concern.
#include "messages/NoticeDetailScreen.h"
#include "messages/NotificationListView.h"
#include "ui/FormScreen.h"

#include <QPointer>

#include "messages/NoticeActionPopupView.h"
#include "messages/NoticeSearchView.h"
class QTabBar;

class NoticeListScreen : public FormScreen,
                         public NotificationListViewDelegate,
                         public NoticeDetailScreenDelegate
{
    Q_OBJECT
public:
    explicit NoticeListScreen(QWidget* parent = nullptr);

    QTabBar* changeSwitch() const { return m_changeSwitch; }
    // The page of a segment (0 all, 1 unread, 2 read, 3 sent by me); none until made.
    NotificationListView* page(int segment) const;
    NoticeSearchView* searhView() const { return m_searhView; }
    NoticeActionPopupView* teacherView() const { return m_teacher_View; }
    // The segment whose page is in view.
    int currentPage() const { return m_currentPage; }

    // Opens the compose screen for a new notice (empty id) or to change one.
    void goPublishNotification(const QString& notiID);
    void showSearchView();
    void dismissTeacherView();
    void segmentAction(int index);
    void navBarButtonItemAction(QObject* sender) override;

    // Publishing or changing a notice finished.
    void PublishViewController_didFinish();
    void notificationPublishDidFinish() { PublishViewController_didFinish(); }

    // List page callbacks.
    void notificationListView(NotificationListView* view, const QList<NotificationListModel>& notis,
                              int selectIndex) override;
    void notificationListView_Finish(NotificationListView* view) override;
    void notificationListView_Edit(NotificationListView* view, const QString& notiID) override;
    void notificationListView_Dele(NotificationListView* view) override;
    void notificationListView_scroll(NotificationListView* view) override;
    // Detail callbacks.
    void notificationDetailsVC(NoticeDetailScreen* vc) override;
    void notificationDetailsVC_UnRead(NoticeDetailScreen* vc) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isParent() const;
    NotificationListView* makePage(int segment);
    void movePager(int segment);
    void layoutPages();
    void closeSearchView();
    void reloadAll(NotificationListView* except = nullptr, bool skipMine = false);

    QTabBar* m_changeSwitch = nullptr;
    QWidget* m_scrollView = nullptr; // the pager
    QWidget* m_strip = nullptr;      // the pages side by side
    QPointer<NotificationListView> m_pages[4];
    QPointer<NoticeSearchView> m_searhView;
    QPointer<NoticeActionPopupView> m_teacher_View;
    int m_currentPage = 1;
};
