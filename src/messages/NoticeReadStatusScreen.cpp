/*
 * Lays out a two-page view that shows one notice's unread and read lists side by side in a scroll
 * area with hidden bars. The tab bar holds the current page: a tap or a horizontal swipe changes
 * its index, its change signal runs segmentAction, and that scrolls to the page. The unread page
 * is made with the layout, the read page the first time it is chosen. The event filter on the
 * viewports turns mouse drags into page changes and keeps the page sizes in step with the window.
 */
#include "messages/NoticeReadStatusScreen.h"

#include "messages/NotificationStatusView.h"
#include "platform/TableView.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

NoticeReadStatusScreen::NoticeReadStatusScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("NotificationReadStatusVC"));
    setTitle(QStringLiteral("阅读状态"));
}

void NoticeReadStatusScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    m_segmentView = new QTabBar(this);
    m_segmentView->setObjectName(QStringLiteral("segmentView"));
    m_segmentView->setExpanding(true);
    m_segmentView->setDrawBase(false);
    m_segmentView->addTab(QStringLiteral("未读"));
    m_segmentView->addTab(QStringLiteral("已读"));
    m_segmentView->setStyleSheet(QStringLiteral(
        "QTabBar::tab { color: rgb(47,186,204); background: white; border: 1px solid "
        "rgb(47,186,204); padding: 5px; min-width: 80px; }"
        "QTabBar::tab:selected { color: white; background: rgb(47,186,204); }"));
    layout->addWidget(m_segmentView, 0, Qt::AlignHCenter);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->viewport()->installEventFilter(this);
    layout->addWidget(m_scrollView, 1);
    m_pages = new QWidget;
    m_scrollView->setWidget(m_pages);
    m_scrollView->setWidgetResizable(false);

    // Starting sizes for a screen not laid out yet: a width of 0 gives pages 375 wide, a height of
    // 430 gives 400. The first resize of the viewport replaces them through scrollTo.
    const int w = std::max(width(), 375);
    const int h = std::max(height() - 50, 400);
    m_pages->resize(2 * w, h);
    // The notice id is handed over here, so setNotiID has to come before viewDidLoad.
    m_unReadView = new NotificationStatusView(QRect(0, 0, w, h), 0, m_notiID, m_pages);
    m_unReadView->tableView()->viewport()->installEventFilter(this);
    // Connected last because QTabBar already signals a current change when its first tab is added,
    // before there are pages.
    connect(m_segmentView, &QTabBar::currentChanged, this, &NoticeReadStatusScreen::segmentAction);
}

void NoticeReadStatusScreen::makeReadView()
{
    if (!m_isReadView) {
        const int w = m_pages->width() / 2;
        m_isReadView =
            new NotificationStatusView(QRect(w, 0, w, m_pages->height()), 1, m_notiID, m_pages);
        m_isReadView->tableView()->viewport()->installEventFilter(this);
        // Qt keeps a child hidden when it is added to a parent already on screen, until it is
        // shown explicitly.
        m_isReadView->show();
    }
}

void NoticeReadStatusScreen::segmentAction(int index)
{
    // Built before scrolling, so that scrollTo can give the new page its geometry too.
    if (index == 1) {
        makeReadView();
    }
    scrollTo(index);
}

void NoticeReadStatusScreen::scrollTo(int page)
{
    if (!m_pages) {
        return;
    }
    // The pages follow the viewport's size, so a resized window keeps one page in view.
    const int w = m_scrollView->viewport()->width();
    const int h = m_scrollView->viewport()->height();
    m_pages->resize(2 * w, h);
    if (m_unReadView) {
        m_unReadView->setGeometry(0, 0, w, h);
    }
    if (m_isReadView) {
        m_isReadView->setGeometry(w, 0, w, h);
    }
    m_scrollView->horizontalScrollBar()->setValue(page * w);
}

bool NoticeReadStatusScreen::eventFilter(QObject* watched, QEvent* event)
{
    const bool pageViewport = (m_unReadView && watched == m_unReadView->tableView()->viewport()) ||
                              (m_isReadView && watched == m_isReadView->tableView()->viewport());
    if (m_scrollView && (watched == m_scrollView->viewport() || pageViewport)) {
        // Only the scroll area's own viewport counts: scrollTo resizes the pages, and answering
        // their resizes would call it again.
        if (event->type() == QEvent::Resize && !pageViewport) {
            scrollTo(m_segmentView->currentIndex());
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_pressPos = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint d = static_cast<QMouseEvent*>(event)->position().toPoint() - m_pressPos;
            // A drag of (-80, 20) opens the read page; (-80, 100) is mostly vertical and is left
            // to the list.
            if (std::abs(d.x()) >= 60 && std::abs(d.x()) > std::abs(d.y())) {
                // The page comes to rest and the segments follow it.
                m_segmentView->setCurrentIndex(d.x() < 0 ? 1 : 0);
                return true;
            }
        }
    }
    return FormScreen::eventFilter(watched, event);
}
