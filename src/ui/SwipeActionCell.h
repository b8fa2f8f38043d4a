#pragma once
// A list row whose white front gives way from its right edge to action buttons pinned there
// (80 points each), with a thin line under the front in place of table separators. Subclasses
// put their content on front() and lay it out in layoutFront(), which runs again as the row
// opens and closes so the content stays in sight.
#include "platform/TableViewCell.h"

#include <QList>
#include <QVariantAnimation>
#include <functional>

class RowActionButton;

class SwipeActionCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kActionWidth = 80;

    // An edit (type 1) or delete (type 0) button of a row's actions, on a plate of the action's
    // colour plateHeight high; tapped gets the button while receiver lives.
    static RowActionButton* makeAction(int type, int row, int plateHeight, QObject* receiver,
                                       std::function<void(RowActionButton*)> tapped);

    QWidget* front() const { return m_front; }

    // Replaces the action buttons (taken over); the first is the rightmost.
    void setActions(const QList<RowActionButton*>& actions);
    QList<RowActionButton*> actions() const { return m_actions; }
    // How far the row opens: the width of its buttons.
    int openWidth() const { return int(m_actions.size()) * kActionWidth; }
    int offset() const { return m_offset; }
    // 0 closes the row; values are kept between 0 and openWidth().
    void setOffset(int offset, bool animated = false);

    void prepareForReuse() override;

protected:
    // How tall the buttons stand: the whole row, or up to the line under the front.
    enum class ActionSpan { WholeRow, AboveLine };

    SwipeActionCell(const QString& reuseIdentifier, ActionSpan span);

    void layoutSubviews() override;
    // Places the subclass's content on the front, which is w x h by then: the row's width less
    // what the open buttons take.
    virtual void layoutFront(int w, int h) { (void)w, (void)h; }

private:
    void placeFront();

    ActionSpan m_span;
    QWidget* m_front = nullptr;
    QWidget* m_line = nullptr;
    QList<RowActionButton*> m_actions;
    int m_offset = 0;
    QVariantAnimation m_slide;
};
