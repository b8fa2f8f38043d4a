#pragma once
// The teacher's leave notes: a two-part switch over two pages side by side, the notes waiting
// for this teacher and those already handled; the pages turn as the results pages do. A row
// opens the note's detail; "写假条" opens the teacher's own form.
#include "attendance/AttendancePagingView.h"
#include "attendance/LeaveNoteModel.h"
#include "ui/BaseScreen.h"

#include <memory>

class Button;
class DecidedLeavePageView;
class WaitingLeavePageView;

class TeacherLeaveListScreen : public BaseScreen
{
    Q_OBJECT
public:
    explicit TeacherLeaveListScreen(QWidget* parent = nullptr);

    WaitingLeavePageView* prepareView() const { return m_prepareView; }
    DecidedLeavePageView* passView() const { return m_passView; }
    AttendancePagingView* scrollView() const { return m_scrollView; }
    int selectedSegmentIndex() const { return m_selectedSegmentIndex; }

    // A tap on segment index: the pages scroll to it.
    void segmentSwitchChange(int index);
    // The pages stopped moving: the segment follows the page shown.
    void scrollViewDidEndDecelerating();
    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPages();
    void showSegment(int index);

    Button* m_segments[2] = {nullptr, nullptr};
    int m_selectedSegmentIndex = 0;
    AttendancePagingView* m_scrollView = nullptr;
    WaitingLeavePageView* m_prepareView = nullptr;
    DecidedLeavePageView* m_passView = nullptr;
    std::shared_ptr<LeaveNoteModel> m_modelStatus;
    bool m_firstAppearance = true;
};
