// A swipe row opened by a real drag on its table: the buttons show, and the row's text stays
// in the part of the row the buttons leave free, so the user sees which row they are about to
// edit or delete; closing gives the text its width back.
#include "platform/Button.h"
#include "platform/RowMoveMemory.h"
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
#include <array>
#include <gtest/gtest.h>
#include <map>

using testsupport::waitUntil;

namespace
{

// The row at row once the shown table has laid it out at its full width; null if it never is.
template <class Cell> Cell* shownRow(TableView* table, int row)
{
    Cell* cell = nullptr;
    waitUntil([&] {
        cell = dynamic_cast<Cell*>(table->cellForRow(IndexPath{0, row}));
        return cell && cell->isVisible() && cell->width() == table->viewport()->width();
    });
    return cell;
}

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

    int numberOfRows(TableView*, int) override { return rows; }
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
        // As the list screens do, a row filled again stays open while it is the open one.
        if (path.row == swipe.openedRow()) {
            cell->setOffset(cell->openWidth());
        }
        return cell;
    }
    void didSelectRow(TableView*, const IndexPath& path) override { selected << path.row; }

    // The row shown at row, once the shown table has laid it out.
    SwipeActionCell* shownCell(int row) const { return shownRow<SwipeActionCell>(table, row); }

    TableView* table = nullptr;
    int rows = 3;
    QList<int> selected;
    int actionTaps = 0;
    // A member, as the list screens hold theirs: it goes before the table it watches.
    SwipeRowController swipe;

private:
    int m_actions;
};

// A row as the homework lists draw it: its text, a "查看详情" button at the right, and under them
// a strip of picture slots (buttons) that the row gets once it is filled.
class PictureRowCell : public SwipeActionCell
{
public:
    PictureRowCell() : SwipeActionCell(QStringLiteral("pictureRow"), ActionSpan::WholeRow)
    {
        m_text = new QLabel(QStringLiteral("书法"), front());
        m_text->setObjectName(QStringLiteral("textLabel"));
        m_detail = new Button(front());
        m_detail->setObjectName(QStringLiteral("detailButton"));
        m_detail->setTitle(QStringLiteral("查看详情"));
        m_strip = new QWidget(front());
        m_strip->setObjectName(QStringLiteral("strip"));
    }

    Button* detail() const { return m_detail; }
    QWidget* strip() const { return m_strip; }

    // New slots, as the strip makes them for each filling: tapped gets a slot's number.
    void fill(int count, const std::function<void(int)>& tapped)
    {
        qDeleteAll(m_strip->findChildren<Button*>());
        for (int i = 0; i < count; ++i) {
            auto* picture = new Button(m_strip);
            picture->setObjectName(QStringLiteral("slot_%1").arg(i));
            picture->setGeometry(15 + i * 60, 5, 50, 50);
            QObject::connect(picture, &QAbstractButton::clicked, m_strip,
                             [tapped, i] { tapped(i); });
            picture->show();
        }
    }

protected:
    void layoutFront(int w, int h) override
    {
        if (!m_strip) {
            return;
        }
        m_text->setGeometry(15, 0, w - 130, h - 60);
        m_detail->setGeometry(w - 110, 10, 100, 30);
        m_strip->setGeometry(0, h - 60, w, 60);
    }

private:
    QLabel* m_text = nullptr;
    Button* m_detail = nullptr;
    QWidget* m_strip = nullptr;
};

// Three picture rows: the first two with 编辑 and 删除 under them, the third with nothing.
class PictureList : public QWidget, private TableViewDataSource, private TableViewDelegate
{
public:
    PictureList()
    {
        resize(375, 400);
        table = new TableView(this);
        table->setGeometry(rect());
        table->setRowHeight(120);
        table->registerCell(QStringLiteral("pictureRow"), [] { return new PictureRowCell; });
        table->setDataSource(this);
        table->setDelegate(this);
        swipe.attach(table);
        show();
        table->reloadData();
    }

    int numberOfRows(TableView*, int) override { return 3; }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& path) override
    {
        auto* cell = static_cast<PictureRowCell*>(
            tableView->dequeueReusableCell(QStringLiteral("pictureRow")));
        const int row = path.row;
        QObject::disconnect(cell->detail(), &QAbstractButton::clicked, this, nullptr);
        QObject::connect(cell->detail(), &QAbstractButton::clicked, this,
                         [this, row] { ++taps[QStringLiteral("detail %1").arg(row)]; });
        cell->fill(3, [this, row](int i) { ++taps[QStringLiteral("slot %1 %2").arg(row).arg(i)]; });
        QList<RowActionButton*> buttons;
        for (int type = 0; row < 2 && type < 2; ++type) {
            buttons << SwipeActionCell::makeAction(type, row, 120, this, [this](RowActionButton*) {
                ++taps[QStringLiteral("action")];
            });
        }
        cell->setActions(buttons);
        return cell;
    }
    void didSelectRow(TableView*, const IndexPath& path) override { selected << path.row; }

    PictureRowCell* shownCell(int row) const { return shownRow<PictureRowCell>(table, row); }

    TableView* table = nullptr;
    QList<int> selected;
    std::map<QString, int> taps;
    SwipeRowController swipe;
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

// A row that goes (a delete answered late) closes the open row: filled again by its place, the
// open strip would otherwise come back on the row that moved up into it, and its 删除 delete a
// record the user never opened. A sideways drag that lands just after the rows moved under it
// opens nothing; once the moment has passed it opens the row it meets.
TEST(SwipeRowTest, ARowThatGoesClosesTheOpenRowAndADragOnARowJustMovedOpensNothing)
{
    SwipeList list(1);
    qint64 now = 1000;
    list.table->setMoveClock([&now] { return now; });
    QWidget* viewport = list.table->viewport();
    SwipeActionCell* second = list.shownCell(1);
    ASSERT_TRUE(second);
    const QPoint onSecond = second->mapTo(viewport, second->rect().center());
    screentest::drag(viewport, onSecond, QPoint(-200, 0));
    ASSERT_TRUE(waitUntil([&] { return second->offset() == second->openWidth(); }));
    ASSERT_EQ(list.swipe.openedRow(), 1);

    list.rows = 2; // one of the rows is gone
    list.table->reloadData();
    EXPECT_EQ(list.swipe.openedRow(), -1);
    for (TableViewCell* shown : list.table->visibleCells()) {
        EXPECT_EQ(static_cast<SwipeActionCell*>(shown)->offset(), 0);
    }

    // A banner above the rows pushes them down by half a row, just before the drag lands.
    QCoreApplication::processEvents();
    now += RowMoveMemory::kMomentMs;
    auto* banner = new QLabel(QStringLiteral("正在刷新..."));
    banner->setFixedHeight(30);
    list.table->setTableHeaderView(banner);
    const auto dragAtOnce = [&] {
        screentest::mouse(viewport, QEvent::MouseButtonPress, onSecond, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step) {
            screentest::mouse(viewport, QEvent::MouseMove, onSecond - QPoint(50 * step, 0),
                              Qt::LeftButton);
        }
        screentest::mouse(viewport, QEvent::MouseButtonRelease, onSecond - QPoint(200, 0),
                          Qt::NoButton);
    };
    dragAtOnce();
    EXPECT_EQ(list.swipe.openedRow(), -1);
    EXPECT_FALSE(list.swipe.isSwiping());
    for (TableViewCell* shown : list.table->visibleCells()) {
        EXPECT_EQ(static_cast<SwipeActionCell*>(shown)->offset(), 0);
    }
    EXPECT_TRUE(list.selected.isEmpty());

    now += RowMoveMemory::kMomentMs;
    dragAtOnce();
    EXPECT_EQ(list.swipe.openedRow(), 0); // the row that now lies there
}

// A sideways drag opens a row from any part of it, also from its button or a picture of its
// strip (made after the row came onto the list), which then do not click; one on a row with
// nothing under it moves nothing and closes the open row. A tap on a button still acts, and
// opens nothing. Sent through the window, so the widget under the mouse takes the press as a
// user's.
TEST(SwipeRowTest, ARowSlidesFromItsButtonsAndPicturesAndATapStillActs)
{
    PictureList list;
    QWindow* window = testsupport::activeWindowOf(&list);
    std::array<PictureRowCell*, 3> cells{};
    for (int row = 0; row < 3; ++row) {
        cells[size_t(row)] = list.shownCell(row);
        ASSERT_TRUE(cells[size_t(row)]) << row;
    }
    // The strip of the second row is filled again while the row is shown, as a reused row is.
    cells[1]->fill(3, [&list](int i) { ++list.taps[QStringLiteral("slot 1 %1").arg(i)]; });

    struct Case {
        const char* what;
        int openBefore;
        int row;
        const char* on; // object name of what the press starts on
        bool drag;      // else a tap
        int openAfter;
        const char* tapped; // the one button that acted, if any
    };
    const Case cases[] = {
        {"a drag from the button", -1, 0, "detailButton", true, 0, nullptr},
        {"a drag from a picture", 0, 1, "slot_1", true, 1, nullptr},
        {"a drag from the text", 1, 0, "textLabel", true, 0, nullptr},
        {"a drag further left on the open row", 0, 0, "textLabel", true, 0, nullptr},
        {"a drag on a row with nothing under it", 0, 2, "detailButton", true, -1, nullptr},
        {"a drag on the picture of such a row", 1, 2, "slot_0", true, -1, nullptr},
        {"a tap on the button", -1, 0, "detailButton", false, -1, "detail 0"},
        {"a tap on a picture", -1, 1, "slot_2", false, -1, "slot 1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.openBefore >= 0) {
            list.swipe.openRow(c.openBefore);
            SwipeActionCell* open = cells[size_t(c.openBefore)];
            ASSERT_TRUE(waitUntil([open] { return open->offset() == open->openWidth(); }));
        }
        list.taps.clear();
        auto* on = testsupport::child<QWidget*>(cells[size_t(c.row)], QString::fromLatin1(c.on));
        const QPoint from = on->mapTo(&list, on->rect().center());
        ASSERT_EQ(list.childAt(from), on);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        const int steps = c.drag ? 8 : 0;
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(window, from - QPoint(25 * step, 2 * step));
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from - QPoint(25 * steps, 0));
        for (int row = 0; row < 3; ++row) {
            SwipeActionCell* cell = cells[size_t(row)];
            const int offset = row == c.openAfter ? cell->openWidth() : 0;
            EXPECT_TRUE(waitUntil([cell, offset] { return cell->offset() == offset; }))
                << "row " << row << " at " << cell->offset() << ", not " << offset;
        }
        EXPECT_EQ(list.swipe.openedRow(), c.openAfter);
        EXPECT_FALSE(list.swipe.isSwiping());
        std::map<QString, int> tapped;
        if (c.tapped) {
            tapped[QString::fromLatin1(c.tapped)] = 1;
        }
        EXPECT_EQ(list.taps, tapped);
        EXPECT_TRUE(list.selected.isEmpty());
        if (c.openAfter == 1) {
            testsupport::saveGrab(&list, QStringLiteral("swipe-row-opened-from-a-picture"));
        }
        list.swipe.closeOpenRow(false);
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
