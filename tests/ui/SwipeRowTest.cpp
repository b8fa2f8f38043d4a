// A swipe row opened by a real drag on its table: the buttons show, and the row's text stays
// in the part of the row the buttons leave free, so the user sees which row they are about to
// edit or delete; closing gives the text its width back.
#include "platform/TableView.h"
#include "support/Lookup.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"
#include "ui/RowActionButton.h"
#include "ui/SwipeActionCell.h"
#include "ui/SwipeRowController.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// A period row as the settings lists draw it: its time and days at the left, a mark at the
// right edge of the front. Where the mark makes room, it is hidden while the row is open, as a
// fence row's radius gives way to the fence's name.
class TimeRowCell : public SwipeActionCell
{
public:
    explicit TimeRowCell(bool markMakesRoom)
        : SwipeActionCell(QStringLiteral("timeRow"), ActionSpan::WholeRow),
          m_markMakesRoom(markMakesRoom)
    {
        m_time = new QLabel(QStringLiteral("08:00 日、六"), front());
        m_time->setObjectName(QStringLiteral("timeLabel"));
        m_mark = new QLabel(QStringLiteral("开"), front());
        m_mark->setObjectName(QStringLiteral("markLabel"));
    }

protected:
    void layoutFront(int w, int h) override
    {
        if (!m_mark) {
            return;
        }
        m_time->setGeometry(15, 0, w - 15 - 60, h);
        m_mark->setGeometry(w - 50, 0, 40, h);
        m_mark->setVisible(!m_markMakesRoom || w == contentView()->width());
    }

private:
    bool m_markMakesRoom;
    QLabel* m_time = nullptr;
    QLabel* m_mark = nullptr;
};

class SwipeList : public QWidget, private TableViewDataSource, private TableViewDelegate
{
public:
    explicit SwipeList(int actions, bool markMakesRoom = false) : m_actions(actions)
    {
        resize(375, 300);
        table = new TableView(this);
        table->setGeometry(rect());
        table->setRowHeight(55);
        table->registerCell(QStringLiteral("timeRow"),
                            [markMakesRoom] { return new TimeRowCell(markMakesRoom); });
        table->setDataSource(this);
        table->setDelegate(this);
        swipe.attach(table);
        show();
        table->reloadData();
    }

    int numberOfRows(TableView*, int) override { return 3; }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& path) override
    {
        auto* cell = static_cast<SwipeActionCell*>(
            tableView->dequeueReusableCell(QStringLiteral("timeRow")));
        QList<RowActionButton*> buttons;
        for (int type = 0; type < m_actions; ++type) {
            buttons << SwipeActionCell::makeAction(type, path.row, 55, this,
                                                   [this](RowActionButton*) { ++actionTaps; });
        }
        cell->setActions(buttons);
        return cell;
    }
    void didSelectRow(TableView*, const IndexPath& path) override { selected << path.row; }

    // The row shown at row, once the shown table has laid it out.
    SwipeActionCell* shownCell(int row) const
    {
        SwipeActionCell* cell = nullptr;
        waitUntil([&] {
            cell = qobject_cast<SwipeActionCell*>(table->cellForRow(IndexPath{0, row}));
            return cell && cell->isVisible() && cell->width() == table->viewport()->width();
        });
        return cell;
    }

    TableView* table = nullptr;
    QList<int> selected;
    int actionTaps = 0;
    // A member, as the list screens hold theirs: it goes before the table it watches.
    SwipeRowController swipe;

private:
    int m_actions;
};

// Where w lies in cell's coordinates.
QRect rectIn(QWidget* w, QWidget* cell)
{
    return QRect(w->mapTo(cell, QPoint(0, 0)), w->size());
}

TEST(SwipeRowTest, AnOpenRowKeepsItsTextInSightBesideTheButtons)
{
    for (int actions : {1, 2}) {
        SwipeList list(actions);
        // The rows as the shown table has laid them out.
        SwipeActionCell* cell = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            cell = qobject_cast<SwipeActionCell*>(list.table->cellForRow(IndexPath{0, 1}));
            return cell && cell->isVisible() && cell->width() == list.table->viewport()->width();
        }));
        auto* time = testsupport::child<QLabel*>(cell, QStringLiteral("timeLabel"));
        auto* mark = testsupport::child<QLabel*>(cell, QStringLiteral("markLabel"));
        const int closedWidth = time->width();

        const QPoint start = cell->mapTo(list.table->viewport(), cell->rect().center());
        screentest::drag(list.table->viewport(), start, QPoint(-200, 0));
        ASSERT_TRUE(waitUntil([&] { return cell->offset() == cell->openWidth(); }));
        EXPECT_EQ(list.swipe.openedRow(), 1);
        EXPECT_EQ(cell->openWidth(), actions * SwipeActionCell::kActionWidth);

        // The free part of the row is what the buttons leave; the text and the mark are both
        // inside it, the text no narrower than what it needs.
        const QRect free(0, 0, cell->width() - cell->openWidth(), cell->height());
        for (QLabel* label : {time, mark}) {
            EXPECT_TRUE(label->isVisible()) << actions;
            EXPECT_TRUE(free.contains(rectIn(label, cell)))
                << actions << " " << label->text().toStdString();
        }
        EXPECT_GE(time->width(), time->sizeHint().width()) << actions;
        for (RowActionButton* button : cell->actions()) {
            EXPECT_FALSE(rectIn(button, cell).intersects(rectIn(time, cell))) << actions;
        }
        testsupport::saveGrab(&list, QStringLiteral("swipe-row-open-%1").arg(actions));

        // Dragged back, the row closes and the text has its whole width again.
        screentest::drag(list.table->viewport(), start, QPoint(200, 0));
        ASSERT_TRUE(waitUntil([&] { return cell->offset() == 0; }));
        EXPECT_EQ(list.swipe.openedRow(), -1);
        EXPECT_EQ(time->width(), closedWidth);
        EXPECT_EQ(rectIn(mark, cell).right(), cell->width() - 10 - 1);
    }
}

// A press that moves is a drag, never a tap: a sideways drag on a row with nothing to reveal, or
// one that opens or closes a row, selects nothing, and a drag that starts on an open row's
// button scrolls the list without pressing the button. A tap still selects.
TEST(SwipeRowTest, ADragIsNeverATap)
{
    for (int actions : {0, 1}) {
        SwipeList list(actions);
        SwipeActionCell* cell = list.shownCell(1);
        ASSERT_TRUE(cell);
        QWidget* viewport = list.table->viewport();
        const QPoint start = cell->mapTo(viewport, cell->rect().center());
        for (const QPoint by : {QPoint(-200, 0), QPoint(200, 0), QPoint(-30, 3), QPoint(25, -4)}) {
            screentest::drag(viewport, start, by);
            QCoreApplication::processEvents();
            EXPECT_TRUE(list.selected.isEmpty())
                << actions << " actions, drag by " << by.x() << "," << by.y();
            list.selected.clear();
        }

        if (actions > 0) {
            // Opened, then a drag up that begins on its button.
            screentest::drag(viewport, start, QPoint(-200, 0));
            ASSERT_TRUE(waitUntil([&] { return cell->offset() == cell->openWidth(); }));
            RowActionButton* button = cell->actions().value(0);
            ASSERT_TRUE(button);
            screentest::drag(button, button->rect().center(), QPoint(0, -20));
            QCoreApplication::processEvents();
            EXPECT_EQ(list.actionTaps, 0);
            EXPECT_TRUE(list.selected.isEmpty());
            list.swipe.closeOpenRow(false);
        }

        screentest::click(viewport, start);
        EXPECT_EQ(list.selected, QList<int>{1}) << actions;
    }
}

// A row may hide what the press started on as it opens: the drag goes on all the same, the row
// opens whole and is then the one open row. Sent through the window, so that the press is held
// by the widget under it, as a user's is.
TEST(SwipeRowTest, ASwipeGoesOnWhenWhatThePressStartedOnIsHidden)
{
    SwipeList list(2, true);
    QWindow* window = testsupport::activeWindowOf(&list);
    const auto swipeFromMark = [&](SwipeActionCell* cell) {
        auto* mark = testsupport::child<QLabel*>(cell, QStringLiteral("markLabel"));
        const QPoint from = mark->mapTo(&list, mark->rect().center());
        ASSERT_EQ(list.childAt(from), mark);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(window, from - QPoint(25 * step, 0));
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from - QPoint(200, 0));
        EXPECT_TRUE(waitUntil([cell] { return cell->offset() == cell->openWidth(); }));
        EXPECT_TRUE(mark->isHidden()) << "the mark made room, so the press lost its widget";
    };
    SwipeActionCell* first = list.shownCell(0);
    SwipeActionCell* second = list.shownCell(1);
    ASSERT_TRUE(first && second);
    swipeFromMark(first);
    EXPECT_EQ(list.swipe.openedRow(), 0);
    swipeFromMark(second);
    EXPECT_EQ(list.swipe.openedRow(), 1);
    EXPECT_TRUE(waitUntil([first] { return first->offset() == 0; })) << "one row open at a time";
    EXPECT_FALSE(list.swipe.isSwiping());
    testsupport::saveGrab(&list, QStringLiteral("swipe-row-opened-from-a-hidden-mark"));

    // The swipe let go of the mouse with its release: a tap selects again.
    list.swipe.closeOpenRow(false);
    SwipeActionCell* third = list.shownCell(2);
    ASSERT_TRUE(third);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      third->mapTo(&list, third->rect().center()));
    EXPECT_EQ(list.selected, QList<int>{2});
}

} // namespace
