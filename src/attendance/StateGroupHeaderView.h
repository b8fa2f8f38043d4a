#pragma once
// The section header of a state page: the grade's (or building's) name with its count in the
// page's state, an arrow that shows whether the group is open, a button that opens or closes
// it and one that opens the list of its students.
#include "attendance/GroupCountsModel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class StateGroupHeaderView;
class TurningArrowView;

class StateGroupHeaderViewDelegate
{
public:
    virtual ~StateGroupHeaderViewDelegate() = default;
    virtual void resultTableHeadView(StateGroupHeaderView* header, int section, QPushButton* button)
    {
        (void)header;
        (void)section;
        (void)button;
    }
    virtual void didheadViewAllListing(QPushButton* button, int section)
    {
        (void)button;
        (void)section;
    }
};

class StateGroupHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit StateGroupHeaderView(QWidget* parent = nullptr);

    // Every header is made anew: the table deletes headers that scroll out of view.
    static StateGroupHeaderView* headerViewWithTableView(QWidget* tableView);

    // Set the page state first: the label shows the group's sum of that state.
    void setIndentity(int indentity) { m_indentity = indentity; }
    int indentity() const { return m_indentity; }
    // A daily or a dormitory group: both answer the same fields.
    template <class Group> void setStatus(const Group& group)
    {
        m_open = group.isOpen();
        showNameAndSum(group.group_name, sumOf(group, m_indentity));
    }
    void setSection(int section) { m_section = section; }
    int section() const { return m_section; }
    void setDelegate(StateGroupHeaderViewDelegate* delegate) { m_delegate = delegate; }
    // Called by the delegate after it opened or closed the group; animated, the arrow makes the
    // quarter turn from the other end.
    void setOpen(bool open, bool animated);
    bool isOpen() const { return m_open; }

    QLabel* classLable() const { return m_classLable; }
    QPushButton* changeselectBtn() const { return m_changeselectBtn; }
    QPushButton* lookListButton() const { return m_lookListButton; }
    // The arrow's turn in degrees: 90 open, 0 closed.
    qreal arrowAngle() const;
    bool isArrowTurning() const;

    template <class Group> static int sumOf(const Group& group, int indentity)
    {
        switch (indentity) {
        case 0:
            return group.sumlater;
        case 1:
            return group.sumleave;
        case 2:
            return group.sumAskForLeave;
        case 3:
            return group.sumMissCard;
        case 4:
            return group.sumNormal;
        default:
            return 0;
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showNameAndSum(const QString& name, int sum);
    void changeBtn();
    void lookAllList();

    int m_indentity = 0;
    int m_section = 0;
    bool m_open = false;
    StateGroupHeaderViewDelegate* m_delegate = nullptr;
    QLabel* m_classLable;
    TurningArrowView* m_nextImage;
    QPushButton* m_changeselectBtn;
    QPushButton* m_lookListButton;
};
