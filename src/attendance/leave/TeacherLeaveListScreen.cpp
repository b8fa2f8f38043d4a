/*
 * Shows a teacher's leave notes on two pages side by side, waiting and handled, under a pair of
 * segment buttons. m_selectedSegmentIndex ties the two together: a tap sets it and turns the page,
 * a finished swipe sets it from the scroll offset, and a new layout shows that page again. A
 * tapped row leaves its note in m_modelStatus, which prepareForSegue hands to the detail screen.
 * The detail and form screens report back through callbacks that make both pages load again.
 */
#include "attendance/leave/TeacherLeaveListScreen.h"

#include "attendance/leave/DecidedLeavePageView.h"
#include "attendance/leave/TeacherLeaveDetailScreen.h"
#include "attendance/leave/TeacherLeaveFormScreen.h"
#include "attendance/leave/WaitingLeavePageView.h"
#include "platform/Button.h"
#include "ui/Theme.h"
#include "ui/UiPictures.h"

#include <QPointer>

namespace
{
constexpr int kSegmentTop = 10;
constexpr int kSegmentHeight = 30;
constexpr int kSegmentWidth = 200;
constexpr int kPagesGap = 10;
} // namespace

TeacherLeaveListScreen::TeacherLeaveListScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("TeacherAskForLeaveListController"));
    addSegue(QStringLiteral("goAskForLeaveDetail"),
             {QStringLiteral("TeacherAskForLeaveSB"),
              QStringLiteral("TeacherAskForLeaveDetailController")});
    addSegue(QStringLiteral("goTeacherWriteAskForLeave"),
             {QStringLiteral("TeacherAskForLeaveSB"),
              QStringLiteral("TeacherWriteAskForLeaveBarController")});
}

void TeacherLeaveListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    const QString titles[2] = {QStringLiteral("待审核"), QStringLiteral("已审核")};
    for (int i = 0; i < 2; ++i) {
        auto* segment = new Button(this);
        segment->setObjectName(i == 0 ? QStringLiteral("segmentWaiting")
                                      : QStringLiteral("segmentHandled"));
        segment->setTitle(titles[i]);
        segment->setTitleColor(Theme::kTextTertiary);
        segment->setTitleColor(Qt::white, Button::ControlState::Selected);
        // The index is captured by value because the connection outlives the loop.
        connect(segment, &Button::clicked, this, [this, i] { segmentSwitchChange(i); });
        m_segments[i] = segment;
    }
    m_scrollView = new AttendancePagingView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setPageCount(2);
    m_scrollView->setDidEndDecelerating([this] { scrollViewDidEndDecelerating(); });
    m_prepareView = new WaitingLeavePageView(m_scrollView->contentView());
    m_passView = new DecidedLeavePageView(m_scrollView->contentView());
    QPointer<TeacherLeaveListScreen> self(this);
    // Both pages share one handler. It stores the note before performing the segue because
    // prepareForSegue reads m_modelStatus to fill the detail screen. A row tap after the list is
    // destroyed does nothing.
    for (LeavePageView* page :
         {static_cast<LeavePageView*>(m_prepareView), static_cast<LeavePageView*>(m_passView)}) {
        page->returnRow([self](const std::shared_ptr<LeaveNoteModel>& note) {
            if (self) {
                self->m_modelStatus = note;
                self->performSegue(QStringLiteral("goAskForLeaveDetail"));
            }
        });
    }
    setRightItemTitle(QStringLiteral("写假条"));
    setTitle(QStringLiteral("请假条"));
    // Runs once both buttons exist, since showSegment uses them without a null check; layoutPages
    // then shows the page chosen here.
    showSegment(0);
    layoutPages();
    m_prepareView->viewRefresh();
    m_passView->viewRefresh();
}

void TeacherLeaveListScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    // A push message puts the list under its note, whose decision is not reported back (that
    // note was not opened from a row): both pages ask again whenever the list appears, also the
    // first time, or they would go on listing a decided note as waiting. A page already loading
    // sends nothing more.
    const bool underPushedNote = !userinfo().isEmpty();
    // On the first appearance viewDidLoad has already asked for both pages. On later ones without
    // a pushed note only the waiting page asks again here; the handled page relies on the
    // callbacks set in prepareForSegue.
    if (!m_firstAppearance || underPushedNote) {
        m_prepareView->viewRefresh();
    }
    if (underPushedNote) {
        m_passView->viewRefresh();
    }
    m_firstAppearance = false;
}

void TeacherLeaveListScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    layoutPages();
}

void TeacherLeaveListScreen::layoutPages()
{
    // A resize can arrive before viewDidLoad has built the views. The scroll view is created after
    // the segments, so its presence also vouches for them.
    if (!m_scrollView) {
        return;
    }
    const int w = width();
    // With a width of 360 the switch starts at (360 - 200) / 2 = 80, which puts the segments at 80
    // and 180, each 100 wide. The pages start at 10 + 30 + 10 = 50.
    const int segmentX = (w - kSegmentWidth) / 2;
    for (int i = 0; i < 2; ++i) {
        m_segments[i]->setGeometry(segmentX + i * kSegmentWidth / 2, kSegmentTop, kSegmentWidth / 2,
                                   kSegmentHeight);
    }
    const int top = kSegmentTop + kSegmentHeight + kPagesGap;
    const int h = std::max(0, height() - top);
    m_scrollView->setGeometry(0, top, w, h);
    m_prepareView->setGeometry(0, 0, w, h);
    // The handled page sits one full width to the right, so page index times width gives its
    // offset; scrollViewDidEndDecelerating depends on this.
    m_passView->setGeometry(w, 0, w, h);
    // The page offset depends on the width, so after a resize the selected page has to be brought
    // into place again.
    m_scrollView->showPage(m_selectedSegmentIndex);
}

void TeacherLeaveListScreen::showSegment(int index)
{
    m_selectedSegmentIndex = index;
    for (int i = 0; i < 2; ++i) {
        Button* segment = m_segments[i];
        segment->setSelected(i == index);
        const QSize size(kSegmentWidth / 2, kSegmentHeight);
        segment->setBackgroundImage(
            namedOrDrawnPlate(QString(), size, i == index ? Theme::kBrand : Qt::white));
    }
}

void TeacherLeaveListScreen::segmentSwitchChange(int index)
{
    showSegment(index);
    m_scrollView->showPage(index);
}

void TeacherLeaveListScreen::scrollViewDidEndDecelerating()
{
    // The width is held to at least 1 so the division cannot be by zero. At width 360 an offset of
    // 360 gives page 1 and 359 still gives 0; the clamp keeps an offset beyond either end on a
    // real segment.
    const int w = std::max(1, m_scrollView->width());
    showSegment(std::clamp(m_scrollView->contentOffset() / w, 0, 1));
}

void TeacherLeaveListScreen::navBarButtonItemAction(QObject* sender)
{
    BaseScreen::navBarButtonItemAction(sender);
    if (sender == rightBtnItem()) {
        performSegue(QStringLiteral("goTeacherWriteAskForLeave"));
    }
}

void TeacherLeaveListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    // The callbacks below hold the pages by QPointer, as the opened screen may report after the
    // list and its pages are gone.
    QPointer<WaitingLeavePageView> waiting(m_prepareView);
    // A note the teacher has just agreed to, refused or written is one this teacher has
    // handled: the handled page asks again so that it shows there without a pull.
    QPointer<DecidedLeavePageView> handled(m_passView);
    if (auto* detail = qobject_cast<TeacherLeaveDetailScreen*>(segue.destination)) {
        detail->setModelStatus(m_modelStatus);
        detail->setSaveStateGoInView(m_selectedSegmentIndex);
        detail->retuenSuccess([waiting, handled](const std::shared_ptr<LeaveNoteModel>& note) {
            if (waiting) {
                waiting->viewRefresh(note);
            }
            if (handled) {
                handled->viewRefresh();
            }
        });
    } else if (auto* form = qobject_cast<TeacherLeaveFormScreen*>(segue.destination)) {
        form->returnSuccess([waiting, handled] {
            if (waiting) {
                waiting->viewRefresh();
            }
            if (handled) {
                handled->viewRefresh();
            }
        });
    }
}
