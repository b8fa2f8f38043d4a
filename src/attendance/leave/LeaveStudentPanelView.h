#pragma once
// The panel of a class's students that slides up over the window in the leave chooser: a tap on
// its header area takes it away, a tap on a student chooses that student.
#include "attendance/LeaveStudentModel.h"

#include <QList>
#include <QWidget>
#include <functional>

class QGridLayout;

class LeaveStudentPanelView : public QWidget
{
    Q_OBJECT
public:
    explicit LeaveStudentPanelView(QWidget* parent = nullptr);

    void setClassInAllStudentArrays(const QList<LeaveStudentModel>& students);
    const QList<LeaveStudentModel>& classInAllStudentArrays() const { return m_students; }
    void returenRemoveBlock(std::function<void()> block) { m_removeBlock = std::move(block); }
    void returenDidClickIndexPaht(std::function<void(int index)> block)
    {
        m_didClickIndexPath = std::move(block);
    }

    QWidget* headerView() const { return m_headerView; }
    QWidget* collectionView() const { return m_collectionView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<LeaveStudentModel> m_students;
    std::function<void()> m_removeBlock;
    std::function<void(int)> m_didClickIndexPath;
    QWidget* m_headerView = nullptr;
    QWidget* m_collectionView = nullptr;
    QGridLayout* m_grid = nullptr;
};
