/*
 * Checks the filter that finds listed words in a text and breaks them up by putting a blank after
 * each character. The tests give the filter its words in three ways: a list passed to the
 * constructor, the shipped list, and a file named in code or in the environment. The file setting
 * is shared by all filters, so the test that changes it has to put it back for the others. The
 * last test covers the form with a callback, where the user is asked through an alert and the
 * answer arrives later through the event loop.
 */
#include "common/SensitiveWordFilter.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace
{
// True when no surrogate stands alone: a pair split by a blank would show as garbage.
bool surrogatesWhole(const QString& text)
{
    // Walks over UTF-16 units, not characters, as a character outside the basic plane takes two of
    // them.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate()) {
                return false;
            }
            // Steps over the low half just checked. A low surrogate met by the loop itself
            // therefore has no high one before it.
            ++i;
        } else if (text.at(i).isLowSurrogate()) {
            return false;
        }
    }
    return true;
}
} // namespace

// Words are searched in the text as given but replaced in the result so far. With ab before abc in
// the list, "abc" first becomes "a b c", where abc can no longer be replaced. In the same way 词语
// changes nothing once 违禁词 has been spaced out, so no blank follows 语.
TEST(SensitiveWord, ChecksTextsAgainstTheListInOrder)
{
    // Three characters but four UTF-16 units, so spacing by unit would tear the emoji apart.
    const QString emojiWord = QString::fromUtf8("坏\U0001F600蛋");
    const QString emoji = QString::fromUtf8("\U0001F600");
    SensitiveWordFilter filter({"违禁词", "ab", "abc", "badword", emojiWord, "禁", emoji, "词语"});

    struct Case {
        QString text;
        QString expected;
        bool found;
    };
    const Case cases[] = {
        {"今天天气很好", "今天天气很好", false},
        {"", "", false},
        {"这是违禁词和违禁词", "这是违 禁 词 和违 禁 词 ", true},
        {"禁止入内", "禁止入内", false},               // single characters never count
        {"BADWORD Badword", "BADWORD Badword", false}, // case matters
        {"a badword", "a b a d w o r d ", true},
        {"badword与违禁词语", "b a d w o r d 与违 禁 词 语", true},
        // ab comes first in the list; abc is still found in the text as given.
        {"abc", "a b c", true},
        {"xabyab", "xa b ya b ", true},
        {"一个坏" + emoji + "蛋!", "一个坏 " + emoji + " 蛋 !", true},
        {emoji + emoji, emoji + emoji, false}, // one code point is a single character
        {"ab" + emoji, "a b " + emoji, true},
    };
    // One filter for all cases: every check starts from isExsit false.
    for (const Case& c : cases) {
        const QString result = filter.sensitiveWordIsInString(c.text);
        EXPECT_EQ(result, c.expected) << c.text.toStdString();
        EXPECT_EQ(filter.isExsit(), c.found) << c.text.toStdString();
        EXPECT_TRUE(surrogatesWhole(result)) << c.text.toStdString();
    }
    EXPECT_EQ(SensitiveWordFilter::spacedWord(emojiWord), "坏 " + emoji + " 蛋 ");
}

// Uses the default constructor, so it relies on no other word file being set in code or in the
// environment.
TEST(SensitiveWord, TheShippedListCatchesListedWordsAndLeavesSchoolTextsAlone)
{
    SensitiveWordFilter shipped;
    const QStringList& words = shipped.sensitiveWords();
    // A list of the kind the service uses: hundreds of entries, Chinese, Latin (host names of
    // spam adverts among them) and mixed; every entry read whole, so that each can match.
    EXPECT_GE(words.size(), 500);
    int chineseOnly = 0;
    int latinOnly = 0;
    int mixed = 0;
    for (const QString& word : words) {
        ASSERT_FALSE(word.isEmpty());
        EXPECT_EQ(word, word.trimmed());
        EXPECT_FALSE(word.contains(QChar(0xFEFF))) << word.toStdString(); // a byte-order mark
        EXPECT_FALSE(word.contains(QChar::ReplacementCharacter)) << word.toStdString();
        int han = 0;
        int latin = 0;
        for (const QChar c : word) {
            han += c.script() == QChar::Script_Han ? 1 : 0;
            // Counts every ASCII character, digits and dots included, so a host name is tallied as
            // Latin only.
            latin += c.unicode() < 0x80 ? 1 : 0;
        }
        // The three tallies exclude each other, and a word may fall into none of them, for example
        // Chinese with full-width punctuation.
        chineseOnly += han == word.size() ? 1 : 0;
        latinOnly += latin == word.size() ? 1 : 0;
        mixed += han > 0 && latin > 0 ? 1 : 0;
    }
    EXPECT_GE(chineseOnly, 300);
    EXPECT_GE(latinOnly, 50);
    EXPECT_GE(mixed, 20);
    EXPECT_TRUE(words.contains("hjyl8866.com"));

    struct Case {
        QString text;
        QString expected;
        bool found;
    };
    // An everyday notice with digits, a Latin letter and many common words. A list entry that is
    // too short or too general would show up here as a false hit.
    const QString notice =
        "各位家长：本周五下午放学时间调整为15:30，请家长准时到校门口接孩子。同学们请带好2B铅笔、"
        "橡皮和直尺，下周一进行数学单元考试。作业请务必中午12点前交给老师，十字路口交通繁忙，"
        "请注意安全。班级开展废物利用手工活动，食堂本周供应菠菜、面包和水果。特此通知。";
    const Case cases[] = {
        {notice, notice, false},
        {"群里有人推广代开发票，请勿理会。", "群里有人推广代 开 发 票 ，请勿理会。", true},
        {"有人发广告：hjyl8866.com，请勿点击。", "有人发广告：h j y l 8 8 6 6 . c o m ，请勿点击。",
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shipped.sensitiveWordIsInString(c.text), c.expected) << c.text.toStdString();
        EXPECT_EQ(shipped.isExsit(), c.found) << c.text.toStdString();
    }
}

TEST(SensitiveWord, LoadsAConfiguredFileInPlaceOfTheShippedList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("words.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Mixes both kinds of line ending with an empty line and blanks around a word. Exactly three
    // clean words must come out.
    file.write("第一词\r\n\r\n  second \nbadword\n");
    // Closing flushes the words to disk before a filter reads them.
    file.close();

    // Set before the filter is constructed. The setting outlives this filter and stays until it is
    // replaced, which is why it is emptied again further down.
    SensitiveWordFilter::setWordListFile(path);
    SensitiveWordFilter configured;
    EXPECT_EQ(configured.sensitiveWords(), QStringList({"第一词", "second", "badword"}));
    EXPECT_EQ(configured.sensitiveWordIsInString("a second"), "a s e c o n d ");
    EXPECT_EQ(configured.sensitiveWordIsInString("代开发票"), "代开发票"); // not in this list
    EXPECT_FALSE(configured.isExsit());

    // A missing file gives an empty list: nothing is found, nothing fails.
    SensitiveWordFilter::setWordListFile(dir.filePath("missing.txt"));
    SensitiveWordFilter missing;
    EXPECT_TRUE(missing.sensitiveWords().isEmpty());
    EXPECT_EQ(missing.sensitiveWordIsInString("badword"), "badword");
    EXPECT_FALSE(missing.isExsit());

    // Without a file set in code the operator's file named in the environment is read.
    SensitiveWordFilter::setWordListFile(QString());
    // The path in code has to be empty at this point, as it was set back just above.
    qputenv("LUMAPOST_SENSITIVE_WORDS", path.toUtf8());
    EXPECT_EQ(SensitiveWordFilter::wordListFile(), path);
    EXPECT_EQ(SensitiveWordFilter().sensitiveWords(), QStringList({"第一词", "second", "badword"}));
    // With both settings gone the default file is back in use, which leaves the tests that follow
    // with the shipped list.
    qunsetenv("LUMAPOST_SENSITIVE_WORDS");
    EXPECT_EQ(SensitiveWordFilter::wordListFile(), SensitiveWordFilter::defaultWordListFile());
}

TEST(SensitiveWord, QuestionGivesTheTextAsTypedOrProcessed)
{
    const auto presenter = testsupport::RecordingPresenter::install();
    struct Case {
        int button;
        bool cancelled;
        QString text;
    };
    // Both rows use the same input. Button 0 cancels and returns the text as typed; button 1
    // agrees and returns the spaced one.
    const Case cases[] = {
        {0, true, "发布违禁词"},
        {1, false, "发布违 禁 词 "},
    };
    for (const Case& c : cases) {
        // Stays empty until the callback runs, so the test can wait for the answer and not just
        // for the tap. The lambda writes to it by reference, so it must outlive the question.
        std::optional<std::pair<bool, QString>> answer;
        SensitiveWordFilter filter({"违禁词"});
        filter.sensitiveWordIsInString("发布违禁词",
                                       [&answer](bool cancelled, const QString& text) {
                                           answer = std::make_pair(cancelled, text);
                                       });
        // The question is not expected at once: the wait lets the event loop bring it up.
        ASSERT_TRUE(testsupport::waitUntil([&] { return presenter->alerts().size() == 1; }));
        const auto alert = presenter->alerts().first();
        EXPECT_EQ(alert.title, "提示");
        EXPECT_EQ(alert.message, "您输入的内容中存在敏感字，是否处理？");
        EXPECT_EQ(alert.cancelButton, "取消");
        EXPECT_EQ(alert.otherButton, "确定");

        ASSERT_TRUE(presenter->tap(c.button));
        ASSERT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); })) << c.button;
        EXPECT_EQ(answer->first, c.cancelled);
        EXPECT_EQ(answer->second, c.text);
        // The next round waits for a single alert, so this one must be gone before the loop goes
        // on.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !presenter->isVisible(); }));
    }

    // Nothing found: no question, no call.
    bool called = false;
    SensitiveWordFilter filter({"违禁词"});
    filter.sensitiveWordIsInString("一切正常", [&called](bool, const QString&) { called = true; });
    // Gives a wrongly raised question 50 ms to appear before its absence is checked.
    testsupport::processEventsFor(50);
    EXPECT_FALSE(presenter->isVisible());
    EXPECT_FALSE(called);
    EXPECT_FALSE(filter.isExsit());
    testsupport::RecordingPresenter::uninstall();
}
