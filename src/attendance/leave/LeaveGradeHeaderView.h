#pragma once
// The header of one grade in the leave chooser: the grade's name and an arrow that points down
// while the grade is open; a tap reports the section.
#include "session/GradeGroupModel.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;

class LeaveGradeHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit LeaveGradeHeaderView(QWidget* parent = nullptr);

    void setStatus(std::shared_ptr<GradeGroupModel> status);
    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }
    // The delegate's gradeSeletorHeadView:didSectionView:.
    void setDidSectionView(std::function<void(int section)> block) { m_block = std::move(block); }

    QLabel* gradeNameLabel() const { return m_gradeNameLabel; }
    QLabel* nextImage() const { return m_nextImage; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void turnArrow();

    std::shared_ptr<GradeGroupModel> m_status;
    int m_section = 0;
    std::function<void(int)> m_block;
    QLabel* m_gradeNameLabel = nullptr;
    QLabel* m_nextImage = nullptr;
};
