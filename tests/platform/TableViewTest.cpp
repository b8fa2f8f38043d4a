// The table view: only rows in view get cells, cells are reused while scrolling, selection
// by click and keys, section headers, and the pull-to-refresh header and footer.
#include "support/ScreenTestEvents.h"

#include "platform/RefreshControl.h"
#include "platform/TableView.h"
#include "support/Lookup.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

class Rows : public TableViewDataSource, public TableViewDelegate
{
public:
    explicit Rows(QList<int> sizes) : sections(std::move(sizes)) {}

    int numberOfSections(TableView*) override { return int(sections.size()); }
    int numberOfRows(TableView*, int section) override { return sections.value(section); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        ++asked;
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            ++made;
            cell = new TableViewCell(QStringLiteral("row"));
        }
        cell->textLabel()->setText(QStringLiteral("Row %1.%2").arg(ip.section).arg(ip.row));
        return cell;
    }
    int heightForHeader(TableView*, int) override { return headerHeight; }
    QWidget* viewForHeader(TableView*, int section) override
    {
        ++headersMade;
        auto* label = new QLabel(QStringLiteral("Section %1").arg(section));
        label->setObjectName(QStringLiteral("header%1").arg(section));
        return label;
    }
    void didSelectRow(TableView*, const IndexPath& ip) override { chosen.append(ip); }

    QList<int> sections;
    int headerHeight = 0;
    int asked = 0;
    int made = 0;
    int headersMade = 0;
    QList<IndexPath> chosen;
};

class TableViewTest : public ::testing::Test
{
protected:
    void show(Rows& rows)
    {
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.resize(375, 623);
        table.show();
    }
    QPoint rowCentre(const IndexPath& ip)
    {
        const QRect r = table.rectForRow(ip);
        return QPoint(r.center().x(), r.center().y() - table.contentOffset());
    }
    TableView table;
};

TEST_F(TableViewTest, TenThousandRowsMakeOnlyVisibleCellsAndReuseThemWhileScrolling)
{
    Rows rows({10000});
    show(rows);
    const int screenful = 623 / 44 + 2;
    EXPECT_LE(rows.made, screenful);
    EXPECT_EQ(table.contentHeight(), 10000 * 44);
    EXPECT_EQ(table.visibleCells().size(), rows.made);

    for (int offset = 0; offset < table.contentHeight(); offset += 300) {
        table.setContentOffset(offset);
    }
    table.scrollToRow({0, 9999}, TableView::ScrollPosition::Bottom, false);
    ASSERT_NE(table.cellForRow({0, 9999}), nullptr);
    EXPECT_EQ(table.cellForRow({0, 9999})->textLabel()->text(), QStringLiteral("Row 0.9999"));
    EXPECT_EQ(table.cellForRow({0, 0}), nullptr);
    EXPECT_GT(rows.asked, 1000);         // every row was shown once on the way down
    EXPECT_LE(rows.made, screenful + 2); // but with the same few cells
    EXPECT_LE(table.liveCellCount(), screenful + 2);
}

TEST_F(TableViewTest, SectionsHeadersAndGeometry)
{
    Rows rows({3, 0, 200});
    rows.headerHeight = 30;
    show(rows);
    EXPECT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.rectForRow({2, 0}).top(), 30 + 3 * 44 + 30 + 30);
    EXPECT_EQ(table.indexPathForRow(QPoint(10, 30 + 44 + 5)), (IndexPath{0, 1}));
    EXPECT_FALSE(table.indexPathForRow(QPoint(10, 5)).has_value()); // on a header
    ASSERT_NE(table.viewport()->findChild<QLabel*>(QStringLiteral("header2")), nullptr);
    EXPECT_EQ(rows.headersMade, 3);

    table.scrollToRow({2, 150}, TableView::ScrollPosition::Top, false);
    EXPECT_EQ(table.contentOffset(), table.rectForRow({2, 150}).top());
    EXPECT_EQ(table.indexPathsForVisibleRows().first(), (IndexPath{2, 150}));
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return table.viewport()->findChild<QLabel*>(QStringLiteral("header0")) == nullptr;
    }));
}

TEST_F(TableViewTest, SelectsByClickAndKeysButNotByDrag)
{
    Rows rows({2, 5});
    show(rows);
    screentest::click(table.viewport(), rowCentre({0, 1}));
    EXPECT_EQ(rows.chosen, QList<IndexPath>{(IndexPath{0, 1})});
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(table.cellForRow({0, 1})->isSelected());

    screentest::key(&table, Qt::Key_Down); // moves across the section boundary
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath{1, 0}));
    EXPECT_FALSE(table.cellForRow({0, 1})->isSelected());
    screentest::key(&table, Qt::Key_Up);
    screentest::key(&table, Qt::Key_Up);
    screentest::key(&table, Qt::Key_Up); // stays on the first row
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath{0, 0}));
    EXPECT_EQ(rows.chosen.size(), 1); // moving is not choosing
    screentest::key(&table, Qt::Key_Return);
    EXPECT_EQ(rows.chosen.last(), (IndexPath{0, 0}));

    table.deselectRow({0, 0}, false);
    EXPECT_FALSE(table.indexPathForSelectedRow().has_value());
    screentest::drag(table.viewport(), rowCentre({0, 1}), QPoint(0, 30));
    EXPECT_EQ(rows.chosen.size(), 2);
}

// A text box whose text area is inset from its edges, as the program's placeholder boxes are.
class InsetTextBox : public QTextEdit
{
public:
    explicit InsetTextBox(QWidget* parent) : QTextEdit(parent)
    {
        setObjectName(QStringLiteral("box"));
        setFrameShape(QFrame::NoFrame);
        setViewportMargins(5, 8, 5, 8);
    }
};

// Row 0 holds a text box over its whole height.
class TextBoxRows : public Rows
{
public:
    TextBoxRows() : Rows({3}) {}
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = Rows::cellForRow(table, ip);
        auto* box = cell->findChild<InsetTextBox*>();
        if (ip.row == 0 && !box) {
            box = new InsetTextBox(cell->contentView());
            box->setGeometry(10, 0, 300, 44);
        }
        if (box) {
            box->setVisible(ip.row == 0);
        }
        return cell;
    }
};

TEST_F(TableViewTest, APressOnARowsTextBoxEditsThereAndATapOnAnotherRowEndsIt)
{
    TextBoxRows rows;
    show(rows);
    auto* box = testsupport::child<InsetTextBox*>(&table, QStringLiteral("box"));
    // On the box's inset edge, which the box passes on to the row.
    testsupport::tap(box, QPoint(150, 3));
    testsupport::typeText(box, QStringLiteral("留言"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("留言"));
    EXPECT_TRUE(rows.chosen.isEmpty());

    testsupport::tap(table.viewport(), rowCentre({0, 1}));
    EXPECT_EQ(rows.chosen, QList<IndexPath>{(IndexPath{0, 1})});
    EXPECT_FALSE(box->hasFocus());
}

// Row 0 holds a line edit and row 1 a text box. All rows are cells of one kind, so any cell
// may be handed to any row.
class InputRows : public Rows
{
public:
    InputRows() : Rows({3}) {}
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = Rows::cellForRow(table, ip);
        auto* field = cell->findChild<QLineEdit*>();
        if (ip.row == 0 && !field) {
            field = new QLineEdit(cell->contentView());
            field->setObjectName(QStringLiteral("field"));
            field->setGeometry(10, 5, 300, 34);
        }
        if (field) {
            field->setVisible(ip.row == 0);
        }
        auto* box = cell->findChild<InsetTextBox*>();
        if (ip.row == 1 && !box) {
            box = new InsetTextBox(cell->contentView());
            box->setGeometry(10, 0, 300, 44);
        }
        if (box) {
            box->setVisible(ip.row == 1);
        }
        return cell;
    }
};

// An answer that redraws the list while the user types in one of its rows (a form's pictures
// or lists arriving late) must not take the keyboard away: the row keeps its input, the input
// its focus and selection, and the keys typed next land there.
TEST_F(TableViewTest, ARowTypedIntoKeepsItsInputFocusAndSelectionThroughAReload)
{
    InputRows rows;
    show(rows);
    TableViewCell* first = testsupport::found(table.cellForRow({0, 0}), QStringLiteral("row 0"));
    auto* field = testsupport::child<QLineEdit*>(first, QStringLiteral("field"));
    testsupport::tapAndType(field, QStringLiteral("班级春游"));
    QTest::keyClick(testsupport::activeWindowOf(field), Qt::Key_A, Qt::ControlModifier);
    table.reloadData();
    EXPECT_EQ(table.cellForRow({0, 0}), first);
    testsupport::typeText(field, QStringLiteral("改期"));
    EXPECT_EQ(field->text(), QStringLiteral("改期"));

    TableViewCell* second = testsupport::found(table.cellForRow({0, 1}), QStringLiteral("row 1"));
    auto* box = testsupport::child<InsetTextBox*>(second, QStringLiteral("box"));
    testsupport::tapAndType(box, QStringLiteral("带水壶"));
    table.reloadRows({{0, 0}, {0, 1}});
    table.reloadData();
    testsupport::typeText(box, QStringLiteral("和帽子"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("带水壶和帽子"));
    EXPECT_EQ(field->text(), QStringLiteral("改期"));
}

TEST_F(TableViewTest, DragAndWheelScroll)
{
    Rows rows({100});
    show(rows);
    screentest::drag(table.viewport(), QPoint(100, 500), QPoint(0, -200));
    EXPECT_EQ(table.contentOffset(), 200);
    EXPECT_TRUE(rows.chosen.isEmpty());
    screentest::wheel(table.viewport(), QPoint(100, 100), -2); // smooth: glides there
    EXPECT_TRUE(waitUntil([&] { return table.contentOffset() == 400; }));

    // A notch after a finished glide glides on from where the list stands, never to its
    // target and back first.
    QList<int> offsets;
    QObject::connect(&table, &TableView::didScroll, [&] { offsets.append(table.contentOffset()); });
    screentest::wheel(table.viewport(), QPoint(100, 100), -1);
    EXPECT_TRUE(waitUntil([&] { return table.contentOffset() == 500; }));
    ASSERT_FALSE(offsets.isEmpty());
    for (int i = 0; i < offsets.size(); ++i) {
        EXPECT_GE(offsets.at(i), i == 0 ? 400 : offsets.at(i - 1)) << "step " << i;
    }
}

// A screen fills its list before it has its size: rows that do not fit a list of no height
// show the indicator, and once the list is sized and they fit, it goes (it stayed, a grey bar
// over a list with nothing to scroll); a list that outgrows its height shows it again.
TEST(TableViewIndicatorTest, ShowsOnlyWhileTheRowsOutgrowTheList)
{
    Rows rows({7});
    QWidget screen;
    screen.resize(375, 623);
    auto* table = new TableView(&screen);
    table->setGeometry(0, 175, 375, 0);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    table->setGeometry(0, 175, 375, 448);
    screen.show();
    QScrollBar* bar = table->verticalScrollBar();
    EXPECT_TRUE(waitUntil([&] { return !bar->isVisible(); }));

    rows.sections = {100};
    table->reloadData();
    EXPECT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    rows.sections = {7};
    table->reloadData();
    EXPECT_TRUE(waitUntil([&] { return !bar->isVisible(); }));
}

// A screen colours a row's or a header's label as WindowText; in the list it must draw in that
// colour, not in the black of the scroll area's Base text.
TEST_F(TableViewTest, LabelsInRowsAndHeadersDrawInTheirOwnColour)
{
    Rows rows({1});
    rows.headerHeight = 40;
    show(rows);
    const auto colour = [](QLabel* label, const QColor& c) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, c);
        label->setPalette(palette);
        QFont font = label->font();
        font.setPixelSize(30);
        font.setBold(true);
        label->setFont(font);
        label->setText(QStringLiteral("审核中"));
    };
    auto* header = table.viewport()->findChild<QLabel*>(QStringLiteral("header0"));
    ASSERT_NE(header, nullptr);
    colour(header, QColor(230, 20, 20));
    colour(table.cellForRow({0, 0})->textLabel(), QColor(20, 160, 20));

    // The strongest pixel of each colour found in the list as drawn.
    const QImage drawn = table.viewport()->grab().toImage();
    int red = 0;
    int green = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            red = std::max(red, c.red() - std::max(c.green(), c.blue()));
            green = std::max(green, c.green() - std::max(c.red(), c.blue()));
        }
    }
    EXPECT_GT(red, 150);
    EXPECT_GT(green, 100);
    EXPECT_EQ(drawn.pixelColor(drawn.width() - 2, drawn.height() - 2), QColor(Qt::white));
}

// A list on a page not shown yet gets its size while hidden. Qt hands a hidden widget its size
// when it next paints anything of the window through a buffer (an overlay fading in or out),
// with the widget's updates off for that moment. The rows and headers the size brings in must
// still draw once the page shows: a row that kept its updates off never paints, and whatever
// was on screen there before (the rows of the page shown until then) stays in its place.
TEST(TableViewHiddenResizeTest, RowsMadeWhileAFadingOverlayPaintsDrawWhenTheListShows)
{
    Rows rows({3, 3, 3, 3, 3, 3, 3, 3});
    rows.headerHeight = 20;
    QWidget window;
    window.resize(375, 623);
    auto* page = new QWidget(&window);
    page->hide();
    auto* table = new TableView(page);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData(); // at a hidden child's first size: one row
    auto* overlay = new QLabel(QStringLiteral("加载中..."), &window);
    overlay->setGeometry(100, 250, 175, 80);
    auto* fade = new QGraphicsOpacityEffect(overlay);
    fade->setOpacity(0.5);
    overlay->setGraphicsEffect(fade);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    page->setGeometry(window.rect());
    table->setGeometry(page->rect());
    overlay->repaint();
    page->show();
    overlay->hide();
    QCoreApplication::processEvents();

    ASSERT_GT(table->visibleCells().size(), 5);
    for (TableViewCell* cell : table->visibleCells()) {
        EXPECT_TRUE(cell->updatesEnabled()) << cell->textLabel()->text().toStdString();
    }
    const auto headers = table->viewport()->findChildren<QLabel*>(
        QRegularExpression(QStringLiteral("^header")), Qt::FindDirectChildrenOnly);
    ASSERT_GT(headers.size(), 1);
    for (const QLabel* header : headers) {
        EXPECT_TRUE(header->updatesEnabled()) << header->text().toStdString();
    }

    // Updates still off when the put-off placing comes are not waited for again and again: the
    // rows are placed then.
    table->viewport()->setAttribute(Qt::WA_UpdatesDisabled);
    rows.sections = {3, 3};
    table->reloadData();
    QCoreApplication::processEvents();
    EXPECT_EQ(table->visibleCells().size(), 6);
    table->viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
}

class RefreshTest : public TableViewTest
{
protected:
    void SetUp() override
    {
        rows = std::make_unique<Rows>(QList<int>{30});
        table.setRefreshHeader(RefreshControl::header([this] { ++headerRuns; }));
        table.setRefreshFooter(RefreshControl::footer([this] { ++footerRuns; }));
        show(*rows);
    }
    std::unique_ptr<Rows> rows;
    int headerRuns = 0;
    int footerRuns = 0;
};

TEST_F(RefreshTest, PullingPastTheHeaderStartsItShortPullDoesNot)
{
    RefreshControl* header = table.refreshHeader();
    screentest::drag(table.viewport(), QPoint(100, 100), QPoint(0, 60)); // 30 px of pull
    EXPECT_EQ(headerRuns, 0);
    EXPECT_EQ(header->state(), RefreshControl::State::Idle);

    screentest::drag(table.viewport(), QPoint(100, 100), QPoint(0, 200));
    EXPECT_EQ(headerRuns, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->stateText(), QStringLiteral("正在刷新..."));
    EXPECT_EQ(table.rectForRow({0, 0}).top(), header->height()); // rows move down under it
    header->beginRefreshing(); // already refreshing: the block does not run again
    EXPECT_EQ(headerRuns, 1);

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshControl::State::Idle);
    EXPECT_EQ(table.rectForRow({0, 0}).top(), 0);

    // The wheel turned up at the top pulls too; the pull is let go when the wheel rests.
    for (int i = 0; i < 3; ++i) {
        screentest::wheel(table.viewport(), QPoint(100, 100), 1);
    }
    EXPECT_TRUE(waitUntil([&] { return headerRuns == 2; }));
}

// A row or header may be covered by a button (a class header's full-width toggle): a tap is
// still the button's, but a vertical drag on it scrolls and pulls the table; so does one notch
// of the wheel at the top.
TEST_F(RefreshTest, ADragThatStartsOnAButtonPullsTheTable)
{
    TableViewCell* cell = table.cellForRow({0, 0});
    ASSERT_TRUE(cell);
    auto* button = new QPushButton(cell);
    button->setGeometry(cell->rect());
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    screentest::click(button);
    EXPECT_EQ(clicks, 1);

    screentest::drag(button, QPoint(100, 10), QPoint(0, 200));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(headerRuns, 1);
    table.refreshHeader()->endRefreshing();
    screentest::drag(button, QPoint(100, 10), QPoint(120, 10)); // sideways: the button's
    EXPECT_EQ(headerRuns, 1);

    screentest::wheel(table.viewport(), QPoint(100, 100), 1);
    EXPECT_TRUE(waitUntil([&] { return headerRuns == 2; }));
}

// A row's text field (a partner's name, a phone number) keeps a sideways drag, which selects
// its text or swipes the row; a vertical drag that starts on it moves the list, and leaves its
// text unselected.
TEST_F(RefreshTest, AVerticalDragThatStartsOnATextFieldPullsTheTable)
{
    TableViewCell* cell = table.cellForRow({0, 0});
    ASSERT_TRUE(cell);
    auto* field = new QLineEdit(QStringLiteral("13800000000 张小明"), cell);
    field->setGeometry(cell->rect());
    field->show();

    screentest::drag(field, QPoint(100, 10), QPoint(3, 200));
    EXPECT_EQ(headerRuns, 1);
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_EQ(field->text(), QStringLiteral("13800000000 张小明"));
    table.refreshHeader()->endRefreshing();

    screentest::drag(field, QPoint(100, 10), QPoint(-80, 10));
    EXPECT_EQ(headerRuns, 1);
    EXPECT_TRUE(field->hasSelectedText());
}

TEST_F(RefreshTest, FooterLoadsUntilNoMoreDataAndHidesOnRequest)
{
    RefreshControl* footer = table.refreshFooter();
    table.setContentOffset(table.contentHeight());
    const QPoint from(100, 500);
    screentest::drag(table.viewport(), from, QPoint(0, -200));
    EXPECT_EQ(footerRuns, 1);
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateText(), QStringLiteral("没有更多数据了"));
    screentest::drag(table.viewport(), from, QPoint(0, -200));
    footer->beginRefreshing();
    EXPECT_EQ(footerRuns, 1); // no more data: neither a pull nor code starts it

    footer->resetNoMoreData();
    footer->beginRefreshing();
    EXPECT_EQ(footerRuns, 2);
    footer->endRefreshing();

    const int withFooter = table.contentHeight();
    footer->setHidden(true);
    EXPECT_EQ(table.contentHeight(), withFooter - footer->height());
    table.setContentOffset(table.contentHeight());
    screentest::drag(table.viewport(), from, QPoint(0, -200));
    EXPECT_EQ(footerRuns, 2);
    footer->setHidden(false);
    EXPECT_EQ(table.contentHeight(), withFooter);
}

} // namespace
