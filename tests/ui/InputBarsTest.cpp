// The small shared input and chooser pieces driven as a user would: the comment bar and the
// placeholder text view, the grade header inside a real table fed from the teacher's grade
// groups, and the recording overlay's states.
#include "platform/TableView.h"
#include "session/TeacherSharedSelections.h"
#include "support/TestSupport.h"
#include "ui/FixInputBarView.h"
#include "ui/GradeAndClassSelectorHeadView.h"
#include "ui/PlaceholderTextView.h"
#include "ui/TalkOverlayView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

// Press and release go straight to the widget through sendEvent, so both are handled before this
// returns and callers can check results on the next line. No hit testing takes place: the widget
// named gets the event even if a child covers that point. The default position of (-1, -1) stands
// for the centre, which for a 375 by 50 bar is (187, 24).
void click(QWidget* w, QPoint pos = {-1, -1})
{
    if (pos == QPoint(-1, -1)) {
        pos = w->rect().center();
    }
    const QPointF local(pos);
    const QPointF global(w->mapToGlobal(pos));
    // Qt reports the buttons held after the event, so the press lists the left button as down
    // while the release below passes NoButton.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Delivered directly to the widget, whatever holds the focus. The text matters for editors, which
// insert the event's text and not its code; keys such as Backspace act by code alone and can leave
// it empty.
void key(QWidget* w, int code, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void type(QWidget* w, const QString& text)
{
    // The code is the character's own value, so "a" sends 0x61 and not Qt::Key_A, which is 0x41.
    // That suits text entry, where the attached string is what gets inserted.
    for (const QChar c : text) {
        key(w, c.unicode(), QString(c));
    }
}

// --- PlaceholderTextView
// -----------------------------------------------------------------------------

TEST(PlaceholderTextViewTest, PlaceholderFollowsTextSetInCodeAndTyped)
{
    PlaceholderTextView view;
    view.resize(355, 120);
    view.setPlacehoder(QStringLiteral("请输入内容"));
    // isVisible() is true only when the parents are shown too, so the view has to be shown before
    // the label can be checked.
    view.show();
    QLabel* label = view.findChild<QLabel*>(QStringLiteral("placehoderLabel"));
    ASSERT_EQ(label, view.placehoderLabel());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::lightGray));
    EXPECT_EQ(view.font().pixelSize(), 14);
    EXPECT_EQ(label->font().pixelSize(), 14);

    // No key event happens here, so this covers the path where the label must react to the text
    // changing from code, both on filling and on clearing.
    view.setText(QStringLiteral("已经写好"));
    EXPECT_FALSE(label->isVisible());
    view.setText(QString());
    EXPECT_TRUE(label->isVisible());

    view.setFocus();
    type(&view, QStringLiteral("a"));
    EXPECT_EQ(view.text(), QStringLiteral("a"));
    EXPECT_FALSE(label->isVisible());
    type(&view, QStringLiteral("bc"));
    // Enter in a multi-line view is a line break, not an end of input.
    key(&view, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(view.text(), QStringLiteral("abc\n"));
    // "abc" and the line break make four characters. Three deletions leave "a", so the label must
    // stay hidden through the loop and return only with the fourth.
    for (int i = 0; i < 3; ++i) {
        key(&view, Qt::Key_Backspace);
        EXPECT_FALSE(label->isVisible()) << i;
    }
    key(&view, Qt::Key_Backspace);
    EXPECT_TRUE(view.text().isEmpty());
    EXPECT_TRUE(label->isVisible());
}

TEST(PlaceholderTextViewTest, PlaceholderWrapsInsideTheViewAndFollowsTheFont)
{
    PlaceholderTextView view;
    view.resize(200, 200);
    view.show();
    // A 200 wide view less 5 on either side leaves 190, and with no text to measure the height is
    // 0.
    EXPECT_EQ(view.placehoderLabel()->geometry(), QRect(5, 8, 190, 0)) << "no placeholder";

    view.setPlacehoder(
        QStringLiteral("请简单描述一下请假的原因，老师审批后会通知您和孩子的班主任"));
    // Kept as a copy because the label is laid out again below and the old height is needed for
    // comparison.
    const QRect wrapped = view.placehoderLabel()->geometry();
    const int line = QFontMetrics(view.placehoderLabel()->font()).lineSpacing();
    EXPECT_EQ(wrapped.topLeft(), QPoint(5, 8));
    EXPECT_EQ(wrapped.width(), 190);
    EXPECT_GE(wrapped.height(), 2 * line) << "a long placeholder takes several lines";

    QFont big = view.font();
    big.setPixelSize(22);
    view.setFont(big);
    EXPECT_EQ(view.placehoderLabel()->font().pixelSize(), 22);
    EXPECT_EQ(view.document()->defaultFont().pixelSize(), 22);
    // The same text in the same 190 width needs more room at 22 pixels, so a greater height shows
    // that the font change also triggered a new layout.
    EXPECT_GT(view.placehoderLabel()->height(), wrapped.height());

    // Only the width is predictable here: 300 less the two margins of 5 gives 290.
    view.resize(300, 200);
    EXPECT_EQ(view.placehoderLabel()->width(), 290) << "follows the view's width";

    view.setPlacehoderColor(Qt::red);
    EXPECT_EQ(view.placehoderLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// --- FixInputBarView ------------------------------------------------------------------------

TEST(FixInputBarViewTest, TapsAndKeysReachTheScreenOnlyWhenItListens)
{
    // The bar has no parent to delete it, so the unique_ptr owns it.
    std::unique_ptr<FixInputBarView> bar(FixInputBarView::initWithFrame(QRect(3, 4, 10, 10)));
    EXPECT_EQ(bar->size(), QSize(375, 50)) << "the frame asked for is not used";
    bar->show();
    Button* love = bar->findChild<Button*>(QStringLiteral("loveButton"));
    ASSERT_EQ(love, bar->loveButton());
    ASSERT_NE(bar->findChild<QLabel*>(QStringLiteral("textLabel")), nullptr);

    // Nothing listens yet: taps are ignored.
    click(bar.get(), QPoint(100, 25));
    // There is nothing to count before the callbacks are set; this step passes if the calls simply
    // return.
    click(love);
    key(bar.get(), Qt::Key_Return);

    int pops = 0;
    QList<int> kinds;
    Button* tapped = nullptr;
    bar->didTextLabel([&] { ++pops; });
    bar->returnButtonType([&](int kind, Button* button) {
        kinds.append(kind);
        tapped = button;
    });
    // One click lands on the bar itself and one on its label, and each must count exactly once,
    // giving 2.
    click(bar.get(), QPoint(100, 25));
    click(bar->textLabel());
    EXPECT_EQ(pops, 2) << "the bar and its prompt both open the comment input";
    click(love);
    EXPECT_EQ(kinds, QList<int>{1});
    EXPECT_EQ(tapped, love);
    EXPECT_EQ(pops, 2) << "the like button does not also open the input";

    // Return and Space each open the input once, taking the count from 2 to 4.
    key(bar.get(), Qt::Key_Return);
    key(bar.get(), Qt::Key_Space);
    EXPECT_EQ(pops, 4);
    // Sent to the button and not the bar, so Space here must act as a like and add a second 1 to
    // the kinds.
    key(love, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(kinds, (QList<int>{1, 1}));

    bar->setMes_id(-42);
    EXPECT_EQ(bar->mes_id(), -42);
}

// --- GradeAndClassSelectorHeadView ----------------------------------------------------------

std::shared_ptr<GradeGroupModel> grade(const QString& name, int classes)
{
    // Builds the dictionary shape that fromDictionary reads. Classes count from 1 with their ids
    // as strings, so two classes give ids "1" and "2" named "1班" and "2班".
    QVariantList group;
    for (int i = 1; i <= classes; ++i) {
        group.append(QVariantMap{{QStringLiteral("class_id"), QString::number(i)},
                                 {QStringLiteral("class_name"), QStringLiteral("%1班").arg(i)},
                                 {QStringLiteral("grade_name"), name}});
    }
    QVariantMap dictionary{{QStringLiteral("group"), group}};
    // A null name leaves the key out altogether, which is how a group without group_name is made;
    // an empty but non-null string would still insert it.
    if (!name.isNull()) {
        dictionary.insert(QStringLiteral("group_name"), name);
    }
    return GradeGroupModel::fromDictionary(dictionary);
}

// A chooser in the way the screens build one: the teacher's grade groups as sections, a
// header per section, open groups showing their classes.
class Chooser : public QObject,
                public TableViewDataSource,
                public TableViewDelegate,
                public GradeAndClassSelectorHeadViewDelegate
{
public:
    // These two switches are returned by the respondsTo methods below, so a test can make an
    // operation look unimplemented while the object stays the same.
    bool answersOpen = true;
    bool answersCheck = true;
    // When false, the expand call is still recorded but the model keeps its flag.
    bool flipOpen = true;
    // Section numbers in the order the calls came, so tests can check both how many there were and
    // which headers sent them.
    QList<int> opened;
    QList<int> checked;
    TableView table;

    Chooser()
    {
        table.setDataSource(this);
        table.setDelegate(this);
        // With headers and rows both 44 high, even all three groups open take (3 + 6) * 44 = 396
        // of the 667 available, so every header is in view without scrolling.
        table.setSectionHeaderHeight(44);
        table.setRowHeight(44);
        table.resize(375, 667);
    }
    ~Chooser() override
    {
        // The table is a member and outlives this body, so it is detached first and cannot call
        // back into a chooser that is being torn down.
        table.setDataSource(nullptr);
        table.setDelegate(nullptr);
    }
    // Reads the shared selections afresh on each call and treats an unset value as an empty list.
    // The list is a copy but its entries are shared pointers, so a flag set through one copy is
    // seen by the table, the headers and the tests alike.
    static TeacherSharedSelections::GradeList grades()
    {
        return TeacherSharedSelections::shareInstance().TPermissionGradeback().value_or(
            TeacherSharedSelections::GradeList{});
    }
    int numberOfSections(TableView*) override { return int(grades().size()); }
    int numberOfRows(TableView*, int section) override
    {
        // A closed group reports no rows and shows only its header; opening the one with 3 classes
        // makes this 3 at the next reload.
        const auto g = grades().at(section);
        return g->isOpen() ? int(g->group().size()) : 0;
    }
    TableViewCell* cellForRow(TableView*, const IndexPath& ip) override
    {
        auto* cell = new TableViewCell;
        cell->textLabel()->setText(grades().at(ip.section)->group().at(ip.row)->class_name());
        return cell;
    }
    QWidget* viewForHeader(TableView* tableView, int section) override
    {
        auto* header = GradeAndClassSelectorHeadView::seletorHeadViewWithTableView(tableView);
        header->setStatus(grades().at(section));
        header->setDelegate(this);
        // The header hands this number back in its delegate calls, and header() below finds it by
        // the same number.
        header->setSection(section);
        return header;
    }
    bool respondsToDidSectionView() const override { return answersOpen; }
    bool respondsToDidCheckBoxButton() const override { return answersCheck; }
    void gradeSeletorHeadView(GradeAndClassSelectorHeadView*, qint32 section) override
    {
        // Recorded before the flip is decided, so a call that changes nothing still counts.
        opened.append(section);
        if (flipOpen) {
            // Changes the model without reloading the table, so the header that was tapped stays
            // in place and has to turn its own arrow.
            grades().at(section)->setOpen(!grades().at(section)->isOpen());
        }
    }
    void gradeSeletorHeadView(GradeAndClassSelectorHeadView*, qint32 section, Button*) override
    {
        checked.append(section);
    }

    GradeAndClassSelectorHeadView* header(int section) const
    {
        // Headers replaced by a reload may still be children of the table, so hidden ones are
        // passed over. The result is null until a layout has shown that section, which is why
        // tests wait on it.
        for (auto* h : table.findChildren<GradeAndClassSelectorHeadView*>()) {
            if (h->section() == section && h->isVisible()) {
                return h;
            }
        }
        return nullptr;
    }
};

class GradeHeaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // New models for each test, since open and check flags are changed along the way. The
        // three groups have 3, 2 and 1 classes, and the last has no name.
        TeacherSharedSelections::shareInstance().setTPermissionGradeback(
            TeacherSharedSelections::GradeList{grade(QStringLiteral("一年级"), 3),
                                               grade(QStringLiteral("二年级"), 2),
                                               grade(QString(), 1)});
    }
    void TearDown() override
    {
        // The selections are shared by the whole process, so they are cleared to keep these groups
        // from reaching other tests.
        TeacherSharedSelections::shareInstance().setTPermissionGradeback(std::nullopt);
    }
};

TEST_F(GradeHeaderTest, HeadersShowTheirGroupAndFollowItWhenLaidOutAgain)
{
    auto groups = Chooser::grades();
    // Set before the chooser exists, so the first layout must already show the group as open and
    // checked, with the arrow at 90 and no animation.
    groups.at(1)->setOpen(true);
    groups.at(1)->setCheck(true);
    Chooser chooser;
    chooser.table.show();
    // Waits for the last section, as the headers before it are used right after.
    ASSERT_TRUE(waitUntil([&] { return chooser.header(2) != nullptr; }));

    auto* first = chooser.header(0);
    EXPECT_EQ(first->gradeNameLabel()->text(), QStringLiteral("一年级"));
    EXPECT_FALSE(first->checkBoxButton()->isSelected());
    EXPECT_EQ(first->arrowRotation(), 0.0);
    auto* second = chooser.header(1);
    EXPECT_TRUE(second->checkBoxButton()->isSelected());
    EXPECT_EQ(second->arrowRotation(), 90.0);
    EXPECT_FALSE(second->isArrowAnimating());
    EXPECT_EQ(second->reuseIdentifier(), QStringLiteral("seletorHeader"));
    EXPECT_TRUE(chooser.header(2)->gradeNameLabel()->text().isEmpty()) << "no group_name";

    // The check box only reports: the delegate changes the model, the next layout shows it.
    click(first->checkBoxButton());
    EXPECT_EQ(chooser.checked, QList<int>{0});
    EXPECT_FALSE(first->checkBoxButton()->isSelected());
    EXPECT_TRUE(chooser.opened.isEmpty()) << "the check box does not also expand";

    groups.at(0)->setCheck(true);
    groups.at(0)->setOpen(true);
    chooser.table.reloadData();
    // The old header is only compared by address and never read, because the reload may have
    // disposed of it.
    ASSERT_TRUE(waitUntil([&] {
        auto* h = chooser.header(0);
        return h && h != first && h->checkBoxButton()->isSelected();
    }));
    EXPECT_EQ(chooser.header(0)->arrowRotation(), 90.0);
    EXPECT_FALSE(chooser.header(0)->isArrowAnimating());
    EXPECT_EQ(chooser.table.numberOfRows(0), 3);

    // Keyboard: Tab reaches the check box and Space presses it.
    chooser.header(1)->checkBoxButton()->setFocus();
    key(chooser.header(1)->checkBoxButton(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(chooser.checked, (QList<int>{0, 1}));
}

TEST_F(GradeHeaderTest, ExpandTurnsTheArrowToWhatTheDelegateLeft)
{
    Chooser chooser;
    chooser.table.show();
    ASSERT_TRUE(waitUntil([&] { return chooser.header(0) != nullptr; }));
    auto* header = chooser.header(0);
    auto* open = header->findChild<Button*>(QStringLiteral("openButton"));
    ASSERT_NE(open, nullptr);

    click(open, QPoint(200, 22));
    EXPECT_EQ(chooser.opened, QList<int>{0});
    // The click is handled synchronously, so the delegate has already flipped the flag and the
    // turn from 0 to 90 is under way.
    EXPECT_TRUE(header->isArrowAnimating());
    ASSERT_TRUE(waitUntil([&] { return !header->isArrowAnimating(); }));
    EXPECT_EQ(header->arrowRotation(), 90.0);

    // A delegate that leaves the flag alone: the arrow stays where it is.
    chooser.flipOpen = false;
    click(open, QPoint(200, 22));
    ASSERT_TRUE(waitUntil([&] { return !header->isArrowAnimating(); }));
    EXPECT_EQ(header->arrowRotation(), 90.0);

    // A delegate without the expand operation: nothing happens, not even the arrow.
    chooser.flipOpen = true;
    // The flip is switched back on first so that an unwanted call would show: it would close the
    // group, and the check that it is still open would fail.
    chooser.answersOpen = false;
    click(open, QPoint(200, 22));
    // Both earlier clicks were recorded, the one without a flip included; this third one must add
    // nothing.
    EXPECT_EQ(chooser.opened.size(), 2);
    EXPECT_FALSE(header->isArrowAnimating());
    EXPECT_TRUE(Chooser::grades().at(0)->isOpen());

    chooser.answersCheck = false;
    click(header->checkBoxButton());
    EXPECT_TRUE(chooser.checked.isEmpty());
}

TEST_F(GradeHeaderTest, ALapsedDelegateIsNeverCalled)
{
    GradeAndClassSelectorHeadView header;
    header.setStatus(Chooser::grades().at(0));
    // The chooser serves only as a delegate here; its table is never shown and the header stands
    // alone.
    auto chooser = std::make_unique<Chooser>();
    header.setDelegate(chooser.get());
    header.setSection(0);
    EXPECT_EQ(header.delegate(), chooser.get());
    // Nobody tells the header that its delegate is gone, so it must notice by itself and return
    // null instead of a dangling pointer.
    chooser.reset();
    EXPECT_EQ(header.delegate(), nullptr);
    // Called directly, without clicks, to reach both paths that would use the delegate. The group
    // staying closed shows that the header does not change the model on its own.
    header.openGradeGroup();
    header.didCheckBox(header.checkBoxButton());
    EXPECT_FALSE(header.isArrowAnimating());
    EXPECT_FALSE(Chooser::grades().at(0)->isOpen());

    header.setStatus(nullptr);
    EXPECT_TRUE(header.gradeNameLabel()->text().isEmpty());
}

// --- TalkOverlayView -----------------------------------------------------------------------------

struct TipsState {
    // Expected visibility of the level picture, the time picture and the seconds label, in that
    // order.
    bool voice;
    bool time;
    bool counter;
    // One flag covers both pictures, since they are expected to start and stop together.
    bool animating;
    QString picture; // the level picture's still picture when not animating
};

void expectState(const TalkOverlayView& tips, const TipsState& s, const char* step)
{
    // Adds the step's name to any failure below, which would otherwise point only to this shared
    // helper.
    SCOPED_TRACE(step);
    EXPECT_EQ(tips.voiceImageView()->isVisible(), s.voice);
    EXPECT_EQ(tips.timeImageView()->isVisible(), s.time);
    EXPECT_EQ(tips.timeLbl()->isVisible(), s.counter);
    EXPECT_EQ(tips.voiceImageView()->isAnimating(), s.animating);
    EXPECT_EQ(tips.timeImageView()->isAnimating(), s.animating);
    // A null picture, written {} by the callers, means the name is not checked; while animating it
    // changes from moment to moment.
    if (!s.animating && !s.picture.isNull()) {
        EXPECT_EQ(tips.voiceImageView()->currentImageName(), s.picture);
    }
}

TEST(TalkOverlayViewTest, FollowsTheRecordingGesture)
{
    std::unique_ptr<TalkOverlayView> tips(TalkOverlayView::getTipsView());
    tips->show();
    EXPECT_EQ(tips->timeLbl()->text(), QStringLiteral("0s"));
    // Showing the overlay reveals nothing by itself; its parts stay hidden until a state is
    // chosen.
    expectState(*tips, {false, false, false, false, {}}, "loaded");
    EXPECT_EQ(tips->voiceImageView()->animationImages(),
              (QStringList{"volum0", "volum1", "volum2", "volum3"}));
    EXPECT_EQ(tips->timeImageView()->animationImages(),
              (QStringList{"one", "two", "three", "four", "five"}));
    EXPECT_EQ(tips->voiceImageView()->animationDuration(), 1000);

    tips->startAnimation();
    expectState(*tips, {true, true, true, true, {}}, "recording");
    EXPECT_EQ(tips->voiceImageView()->currentImageName(), QStringLiteral("volum0"));
    // Waiting for the second picture proves that the animation advances, and it moves past volum0
    // so that the restart check further down means something.
    ASSERT_TRUE(waitUntil(
        [&] { return tips->voiceImageView()->currentImageName() == QStringLiteral("volum1"); }));

    tips->showCancelImage();
    expectState(*tips, {true, false, false, false, QStringLiteral("cancle")}, "cancel");
    tips->startAnimation();
    expectState(*tips, {true, true, true, true, {}}, "back from cancel");
    EXPECT_EQ(tips->voiceImageView()->currentImageName(), QStringLiteral("volum0"))
        << "a restarted animation begins at its first picture";

    // std::pair deduces its types by value, so literals of different lengths all become const
    // char* and fit one list. The times go down as well as up, showing that the label takes the
    // value given and does not add to it.
    for (const auto& [seconds, text] :
         {std::pair{15, "15s"}, std::pair{0, "0s"}, std::pair{59, "59s"}}) {
        tips->setTime(seconds);
        EXPECT_EQ(tips->timeLbl()->text(), QString::fromLatin1(text));
    }

    tips->stopAnimation();
    expectState(*tips, {false, false, false, false, {}}, "stopped");
    tips->showShortImage();
    expectState(*tips, {true, false, false, false, QStringLiteral("audioShort")}, "too short");
    // No call hides this picture; it has to go away by itself while the event loop runs.
    ASSERT_TRUE(waitUntil([&] { return !tips->voiceImageView()->isVisible(); }));
    expectState(*tips, {false, false, false, false, {}}, "too short gone");
}

TEST(TalkOverlayViewTest, ANewRecordingIsNotHiddenByAnEarlierTooShortPicture)
{
    std::unique_ptr<TalkOverlayView> tips(TalkOverlayView::getTipsView());
    tips->show();
    tips->showShortImage();
    // Follows at once, with no events handled in between, so the hiding that the short picture set
    // up is still pending when the recording starts.
    tips->startAnimation();
    // The expected state already holds right after startAnimation, so waiting for it would prove
    // nothing. Running the event loop for a fixed time gives a leftover hide the chance to fire.
    processEventsFor(1300);
    expectState(*tips, {true, true, true, true, {}}, "recording again");
}

} // namespace
