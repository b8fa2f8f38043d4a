#pragma once
// The read status of one notice: an unread and a read page, switched by the segments or by
// swiping. The notice is the one the detail hands over.
#include "ui/FormScreen.h"

#include <QPointer>

#include "messages/NotificationStatusView.h"
class QScrollArea;
class QTabBar;

class NoticeReadStatusScreen : public FormScreen
{
    Q_OBJECT
public:
    explicit NoticeReadStatusScreen(QWidget* parent = nullptr);

    // The notice; set before the screen is shown. Without one the pages send nothing.
    void setNotiID(const QString& notiID) { m_notiID = notiID; }
    QString notiID() const { return m_notiID; }

    QTabBar* segmentView() const { return m_segmentView; }
    NotificationStatusView* unReadView() const { return m_unReadView; }
    NotificationStatusView* isReadView() const { return m_isReadView; }

    void segmentAction(int index);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeReadView();
    void scrollTo(int page);

    QString m_notiID;
    QTabBar* m_segmentView = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_pages = nullptr;
    QPointer<NotificationStatusView> m_unReadView;
    QPointer<NotificationStatusView> m_isReadView;
    QPoint m_pressPos;
};
