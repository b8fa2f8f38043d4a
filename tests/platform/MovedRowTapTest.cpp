// A list whose rows move without the user scrolling them (a late answer removing a row, a
// refresh header shown, the offset set by code, rows a tap unfolds) does not take a press that
// lands a moment later for a tap on what lies there now: it was aimed at what moved away. The
// user's own scrolling and pulling are not such moves. The moment runs on a clock of the test's
// own, so nothing here hangs on the machine's speed.
#include "support/ScreenTestEvents.h"

#include "platform/RefreshControl.h"
#include "platform/RowMoveMemory.h"
#include "platform/TableView.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace
{

constexpr int kNoteHeight = 40;    // a note's header
constexpr int kButtonsHeight = 44; // the row of an unfolded note

// A note's header as the leave list draws it: its title and a count; let go of over it, it
// reports its section.
class NoteHeader : public QLabel
{
public:
    NoteHeader(const QString& title, int count, int section, std::function<void(int)> tapped)
        : QLabel(title), m_section(section), m_tapped(std::move(tapped))
    {
        (new QLabel(QString::number(count), this))->setGeometry(300, 5, 30, 30);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (rect().contains(event->position().toPoint())) {
            m_tapped(m_section);
        }
    }

private:
    int m_section;
    std::function<void(int)> m_tapped;
};

// Leave notes as the parent's list shows them: one section per note, its header unfolds the
// note's row of buttons (one note at a time).
class Notes : public TableViewDataSource, public TableViewDelegate
{
public:
    explicit Notes(TableView* table) : m_table(table)
    {
        for (int i = 0; i < 30; ++i) {
            notes << QStringLiteral("假条 %1").arg(i);
        }
    }

    int numberOfSections(TableView*) override { return int(notes.size()); }
    int numberOfRows(TableView*, int section) override
    {
        return notes.at(section) == unfolded ? 1 : 0;
    }
    TableViewCell* cellForRow(TableView*, const IndexPath& ip) override
    {
        auto* cell = new TableViewCell;
        cell->textLabel()->setText(notes.at(ip.section) + QStringLiteral(" 删除"));
        return cell;
    }
    int heightForHeader(TableView*, int) override { return kNoteHeight; }
    int heightForRow(TableView*, const IndexPath&) override { return kButtonsHeight; }
    QWidget* viewForHeader(TableView*, int section) override
    {
        const QString note = notes.at(section);
        return new NoteHeader(note, counts.value(note), section, [this](int tapped) {
            const QString note = notes.at(tapped);
            taps << note;
            unfolded = unfolded == note ? QString() : note;
            m_table->reloadData();
        });
    }
    void didSelectRow(TableView*, const IndexPath& ip) override
    {
        taps << notes.at(ip.section) + QStringLiteral(" 删除");
    }

    QStringList notes;
    QHash<QString, int> counts;
    QString unfolded;
    QStringList taps;

private:
    TableView* m_table;
};

// The notes on a shown list whose moment runs on the test's clock.
struct NoteList {
    NoteList()
    {
        table.setMoveClock([this] { return now; });
        table.setRefreshHeader(RefreshControl::header([] {}));
        table.setDataSource(&notes);
        table.setDelegate(&notes);
        table.resize(375, 600);
        table.show();
        settle();
        momentPasses(); // the notes have been in sight a while
    }
    // Lets the event loop run once, as it does between a user's input and a late answer.
    static void settle() { QCoreApplication::processEvents(); }
    // A click where the finger comes down, on whatever widget of the list lies there, sent at
    // once (not waiting for the list to stand still, as the tests' taps otherwise do). The
    // second tap of a quick pair comes as a double click in place of its press.
    void tapAt(const QPoint& point, bool secondOfPair = false)
    {
        QWidget* viewport = table.viewport();
        QWidget* on = viewport->childAt(point);
        on = on ? on : viewport;
        const QPoint pos = on->mapFrom(viewport, point);
        screentest::mouse(on, secondOfPair ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress,
                          pos, Qt::LeftButton);
        screentest::mouse(on, QEvent::MouseButtonRelease, pos, Qt::NoButton);
    }
    // A press at from, on whatever lies there, dragged by `by` in a few steps, sent at once. The
    // rest of the drag goes where the mouse is, over the list.
    void dragFrom(const QPoint& from, const QPoint& by)
    {
        QWidget* viewport = table.viewport();
        QWidget* on = viewport->childAt(from);
        on = on ? on : viewport;
        screentest::mouse(on, QEvent::MouseButtonPress, on->mapFrom(viewport, from),
                          Qt::LeftButton);
        for (int step = 1; step <= 4; ++step) {
            screentest::mouse(viewport, QEvent::MouseMove, from + by * step / 4, Qt::LeftButton);
        }
        screentest::mouse(viewport, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }
    void momentPasses() { now += RowMoveMemory::kMomentMs; }

    qint64 now = 1000;
    TableView table;
    Notes notes{&table};
};

// The middle of the second note's header, before anything moves.
const QPoint kAim(180, kNoteHeight + kNoteHeight / 2);

// The user aims at note 1; the program moves the list just before the finger lands. Where
// something else has come to lie there, the tap reaches nothing, and once the moment has passed
// the same tap reaches what is there now. A move that leaves note 1 where it was lets the tap
// through at once. The second tap of a quick pair, which comes as a double click, is held alike.
TEST(MovedRowTapTest, APressJustAfterTheProgramMovedTheRowsTapsNothingElse)
{
    struct Case {
        const char* what;
        std::function<void(NoteList&)> move;
        QString tappedAtOnce; // empty: held
        QString tappedLater;
    };
    const Case cases[] = {
        {"a late answer removes the note above",
         [](NoteList& l) {
             l.notes.notes.removeAt(0);
             l.table.reloadData();
         },
         {},
         QStringLiteral("假条 2")},
        {"the refresh header shows",
         [](NoteList& l) { l.table.refreshHeader()->beginRefreshing(); },
         {},
         QStringLiteral("假条 0")},
        {"the offset is set by code",
         [](NoteList& l) { l.table.setContentOffset(kNoteHeight); },
         {},
         QStringLiteral("假条 2")},
        {"a note above unfolds by code",
         [](NoteList& l) {
             l.notes.unfolded = QStringLiteral("假条 0");
             l.table.reloadData();
         },
         {},
         QStringLiteral("假条 0 删除")},
        // A quick second tap meant for note 1 must not delete note 0.
        {"the user's tap unfolds the note above",
         [](NoteList& l) {
             l.tapAt(QPoint(180, kNoteHeight / 2));
             l.notes.taps.clear();
         },
         {},
         QStringLiteral("假条 0 删除")},
        {"every note is replaced by another",
         [](NoteList& l) {
             for (QString& note : l.notes.notes) {
                 note.replace(QStringLiteral("假条"), QStringLiteral("病假"));
             }
             l.table.reloadData();
         },
         {},
         QStringLiteral("病假 1")},
        {"a refresh header shows and goes again at a glance",
         [](NoteList& l) {
             l.table.refreshHeader()->beginRefreshing();
             l.settle();
             l.now += RowMoveMemory::kGlanceMs / 2;
             l.table.refreshHeader()->endRefreshing();
         },
         QStringLiteral("假条 1"), QStringLiteral("假条 1")},
        {"a reload that changes nothing", [](NoteList& l) { l.table.reloadData(); },
         QStringLiteral("假条 1"), QStringLiteral("假条 1")},
        {"the note's count changes in place",
         [](NoteList& l) {
             l.notes.counts[QStringLiteral("假条 1")] = 3;
             l.table.reloadData();
         },
         QStringLiteral("假条 1"), QStringLiteral("假条 1")},
        {"a note below is removed",
         [](NoteList& l) {
             l.notes.notes.removeAt(5);
             l.table.reloadData();
         },
         QStringLiteral("假条 1"), QStringLiteral("假条 1")},
    };
    for (const Case& c : cases) {
        // The tap may be the second of a quick pair, whose first landed before the move.
        for (const bool secondOfPair : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (secondOfPair ? ", second tap of a pair" : ""));
            NoteList list;
            c.move(list);
            list.tapAt(kAim, secondOfPair);
            EXPECT_EQ(list.notes.taps,
                      c.tappedAtOnce.isEmpty() ? QStringList() : QStringList{c.tappedAtOnce});
            EXPECT_FALSE(list.table.indexPathForSelectedRow().has_value());

            list.notes.taps.clear();
            list.settle();
            list.momentPasses();
            list.tapAt(kAim);
            EXPECT_EQ(list.notes.taps, QStringList{c.tappedLater});
        }
    }
}

// A press already down on note 1 when a late answer moves the rows taps nothing when it is let
// go: the header it went down on would report its place, where note 2 stands now.
TEST(MovedRowTapTest, APressDownWhileTheRowsMoveTapsNothing)
{
    NoteList list;
    QWidget* on = list.table.viewport()->childAt(kAim);
    ASSERT_TRUE(on);
    const QPoint pos = on->mapFrom(list.table.viewport(), kAim);
    screentest::mouse(on, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    list.notes.notes.removeAt(0);
    list.table.reloadData();
    screentest::mouse(on, QEvent::MouseButtonRelease, pos, Qt::NoButton);
    EXPECT_TRUE(list.notes.taps.isEmpty());

    list.settle();
    list.momentPasses();
    list.tapAt(kAim);
    EXPECT_EQ(list.notes.taps, QStringList{QStringLiteral("假条 2")});
}

// A press held off a moved row still scrolls the list when it drags, and the user's own scroll
// or pull shows them the rows as they are: a tap right after it lands where it is aimed.
TEST(MovedRowTapTest, TheUsersOwnScrollAndPullAreNoMovesToHoldATapFor)
{
    NoteList list;
    list.notes.notes.removeAt(0);
    list.table.reloadData();
    list.dragFrom(kAim, QPoint(0, -4 * kNoteHeight));
    EXPECT_EQ(list.table.contentOffset(), 4 * kNoteHeight);
    EXPECT_TRUE(list.notes.taps.isEmpty());
    list.tapAt(kAim);
    EXPECT_EQ(list.notes.taps, QStringList{QStringLiteral("假条 6")});

    // Pulled down far enough, the refresh header shows and stays over the rows.
    list.notes.taps.clear();
    list.notes.unfolded.clear();
    list.table.reloadData();
    list.momentPasses();
    list.settle();
    list.table.setContentOffset(0);
    list.momentPasses();
    list.settle();
    QWidget* note = list.table.viewport()->childAt(kAim);
    ASSERT_TRUE(note);
    screentest::drag(note, note->mapFrom(list.table.viewport(), kAim), QPoint(0, 200));
    ASSERT_TRUE(list.table.refreshHeader()->isRefreshing());
    list.tapAt(kAim); // just below the header: the first note
    EXPECT_EQ(list.notes.taps, QStringList{QStringLiteral("假条 1")});
}

// A drag that starts on a note carries the note along under the finger: let go of over it, it
// ends the scroll and opens nothing.
TEST(MovedRowTapTest, ADragLetGoOfOverTheNoteItCarriedOpensNothing)
{
    NoteList list;
    QWidget* viewport = list.table.viewport();
    QWidget* note = viewport->childAt(kAim);
    ASSERT_TRUE(note);
    const QPoint on = note->mapFrom(viewport, kAim);
    screentest::mouse(note, QEvent::MouseButtonPress, on, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        screentest::mouse(viewport, QEvent::MouseMove, kAim - QPoint(0, 20 * step), Qt::LeftButton);
    }
    ASSERT_EQ(list.table.contentOffset(), 80);
    screentest::mouse(note, QEvent::MouseButtonRelease, on, Qt::NoButton);
    EXPECT_TRUE(list.notes.taps.isEmpty());
    EXPECT_TRUE(list.notes.unfolded.isEmpty());
}

} // namespace
