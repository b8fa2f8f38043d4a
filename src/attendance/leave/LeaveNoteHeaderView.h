#pragma once
// The header of one note in the parent's leave list: its times, reason and status; a tap
// reports the section so that the list unfolds the note's buttons.
#include "attendance/leave/ParentLeaveRowFrame.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

class LeaveNoteHeaderView : public QWidget
{
    Q_OBJECT
public:
    using SectionBlock = std::function<void(int section)>;

    explicit LeaveNoteHeaderView(QWidget* parent = nullptr);

    void setStatusFrame(const ParentLeaveRowFrame& frame);
    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }
    // The delegate's askForLeaveBarDetailView:didViewRetuenSection:.
    void setDidViewRetuenSection(SectionBlock block) { m_block = std::move(block); }

    QLabel* showDetailTimeLabel() const { return m_showDetailTimeLabel; }
    QLabel* contextDetailLabel() const { return m_contextDetailLabel; }
    QLabel* stateLabel() const { return m_stateLabel; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_section = 0;
    SectionBlock m_block;
    QWidget* m_bgImageView = nullptr;
    QLabel* m_showDetailTimeLabel = nullptr;
    QLabel* m_contextDetailLabel = nullptr;
    QLabel* m_stateLabel = nullptr;
};
