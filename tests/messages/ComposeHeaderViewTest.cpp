// The compose header's limits, typed and pasted as a user would: 40 title characters, 399
// content characters, a change that would leave exactly 400 refused.
#include "messages/ComposeHeaderView.h"
#include "support/TestSupport.h"
#include "ui/PlaceholderTextView.h"
#include "uicore/AlertPresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Checks the compose header's title and content limits by driving its real text widgets with keys
// and the clipboard. The fixture sets the header to type 2, catches the texts it reports and shows
// it; a test then sets a starting text, edits at the end and compares what is left in the widget
// with what was reported. Refusals are recognised by their alert, and those alerts sit in a shared
// presenter, so they are removed after a test and between cases.
class ComposeHeaderViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        header.setType(2);
        // Kind 0 reports the title; another kind lands in lastContext.
        header.returnInputString([this](int kind, const QString& text) {
            (kind == 0 ? lastTitle : lastContext) = text;
        });
        header.show();
    }
    void TearDown() override { AlertPresenter::shareInstance().removeAllObject(); }

    static bool alertShown(const QString& message)
    {
        // Polls rather than looking once, since an alert may come up after the keystroke that
        // caused it.
        return testsupport::waitUntil([message] {
            for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
                if (item->name() == message) {
                    return true;
                }
            }
            return false;
        });
    }

    ComposeHeaderView header;
    QString lastTitle;
    QString lastContext;
};

TEST_F(ComposeHeaderViewTest, TheTitleStopsAtFortyCharactersAndRefusesAnOverlongPasteWhole)
{
    QLineEdit* title = header.titleTextField();
    EXPECT_EQ(title->placeholderText(), QStringLiteral("请输入通知标题"));
    header.setTitle(QString(39, QLatin1Char('a')));
    title->setFocus();
    title->end(false);
    // From 39 characters, b makes 40 and is kept, while c would make 41 and is refused.
    QTest::keyClicks(title, QStringLiteral("bc"));
    EXPECT_EQ(title->text().size(), 40);
    EXPECT_EQ(lastTitle.size(), 40);
    EXPECT_TRUE(alertShown(QStringLiteral("标题不能超过40个字")));

    header.setTitle(QString(35, QLatin1Char('a')));
    title->end(false);
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    title->paste();
    // 35 and 10 make 45, over the limit: not even the five characters that would fit are taken.
    EXPECT_EQ(title->text(), QString(35, QLatin1Char('a')));
}

TEST_F(ComposeHeaderViewTest, ContentKeeps399CharactersAndNeverExactly400)
{
    PlaceholderTextView* content = header.contextTextView();
    auto toEnd = [content] {
        QTextCursor cursor = content->textCursor();
        cursor.movePosition(QTextCursor::End);
        content->setTextCursor(cursor);
    };
    struct Case {
        const char* name;
        int start;
        Qt::Key key;
        int expected;
        bool alert;
    };
    // Backspace from 401 would leave exactly 400, so it is refused and 401 stay, while 402 drops
    // straight to 399.
    const Case cases[] = {
        {"typing the 400th", 399, Qt::Key_A, 399, true},
        {"deleting from 402", 402, Qt::Key_Backspace, 399, false},
        {"deleting from 401 leaves 400", 401, Qt::Key_Backspace, 401, true},
        {"typing below the limit", 10, Qt::Key_A, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlertPresenter::shareInstance().removeAllObject();
        header.setContext(QString(c.start, QLatin1Char('x')));
        content->setFocus();
        toEnd();
        QTest::keyClick(content, c.key);
        EXPECT_EQ(content->toPlainText().size(), c.expected);
        if (c.alert) {
            EXPECT_TRUE(alertShown(QStringLiteral("内容不能超过400个字")));
        } else {
            // The report is compared just for accepted edits; after a refusal the widget's own
            // text is what counts.
            EXPECT_EQ(lastContext.size(), c.expected);
        }
    }
}

TEST_F(ComposeHeaderViewTest, HomeworkModeShowsAFixedTitle)
{
    ComposeHeaderView homework;
    homework.setType(1);
    homework.setTitle(QStringLiteral("占位"));
    homework.show();
    EXPECT_EQ(homework.titleTextField()->text(), QStringLiteral("作业内容："));
    EXPECT_TRUE(homework.titleTextField()->isReadOnly());
}

} // namespace
