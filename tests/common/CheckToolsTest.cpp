/*
 * Checks the static helpers of Tools: text matching, image type and size checks, image scaling and
 * filling, and the application's badge count. The text and image checks run through tables whose
 * rows hold an input and its expected answer, and a failure prints the row's text or name. The
 * size check answers through callbacks on the main thread, so that test waits until the main queue
 * has drained. The badge test works on the shared Application object, so its steps build on each
 * other and must keep their order.
 */
#include "common/Tools.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

TEST(CheckTools, RegularExpressionTests)
{
    struct Case {
        QString text;
        bool phone;
        bool identity;
    };
    // The identity column accepts digits of any length listed here, from "007" to the 13 digits of
    // "8613812345678", while a plus sign, a space, a letter or empty text fails. The phone column
    // also depends on the prefix: 170 passes but 166 and 128 do not.
    const Case cases[] = {
        {"13812345678", true, true},     {"+8613812345678", true, false},
        {"8613812345678", true, true},   {"17012345678", true, true},
        {"12812345678", false, true},    {"1381234567", false, true},
        {"138123456789", false, true},   {"16612345678", false, true},
        {"138 1234 5678", false, false}, {"", false, false},
        {"12a", false, false},           {"007", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tools::isMathPhoneNumberTargetStr(c.text), c.phone) << c.text.toStdString();
        EXPECT_EQ(Tools::isMathIdentityNumberTargetStr(c.text), c.identity) << c.text.toStdString();
    }
    // The whole text must match, whether or not the expression is anchored.
    EXPECT_TRUE(Tools::isMathTargetStr("abc", "a.c"));
    EXPECT_FALSE(Tools::isMathTargetStr("xabcx", "a.c"));
    EXPECT_FALSE(Tools::isMathTargetStr("abc", "(")); // an invalid expression matches nothing
    // The pattern .* would match empty text, so a null string is refused whatever the expression
    // says.
    EXPECT_FALSE(Tools::isMathTargetStr(QString(), ".*"));
}

TEST(CheckTools, EmojiRefusedOnlyOnTheEmojiKeyboard)
{
    EXPECT_TRUE(Tools::stringContainsEmoji("😀")); // the text is not looked at
}

TEST(CheckTools, ImageSuffixOfTheTypeIdentifier)
{
    // The part after the last dot decides, and case counts: "public.jpeg.x" ends in x and fails,
    // while a bare "jpeg" passes.
    const std::pair<QString, bool> cases[] = {
        {"public.jpeg", true},       {"public.png", true}, {"com.compuserve.gif", true},
        {"com.microsoft.bmp", true}, {"public.jpg", true}, {"public.tiff", false},
        {"public.JPEG", false},      {"jpeg", true},       {"", false},
        {"public.jpeg.x", false},
    };
    for (const auto& [uti, legal] : cases) {
        EXPECT_EQ(Tools::judgeImageSuffix(uti), legal) << uti.toStdString();
    }
}

TEST(CheckTools, ImageSizeCheckAnswersLaterOnTheMainThread)
{
    QTemporaryDir dir;
    // Resizing gives the file its length without writing any content. EXPECT is used because
    // ASSERT cannot return from a lambda that yields a value.
    auto fileOf = [&](const QString& name, qint64 bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(bytes));
        return QUrl::fromLocalFile(f.fileName());
    };
    struct Case {
        const char* name;
        QUrl url;
        qint32 limit;
        int expected; // 1 success, -1 failure, 0 neither
    };
    // The limit counts units of 1 << 20 bytes and is exclusive: with 6, a file of 6291456 bytes
    // fails and one of 6291455 passes.
    const Case cases[] = {
        {"exactly the limit fails", fileOf("six.jpg", 6 << 20), 6, -1},
        {"a byte under passes", fileOf("under.jpg", (6 << 20) - 1), 6, 1},
        {"over fails", fileOf("seven.jpg", 7 << 20), 6, -1},
        {"missing asset counts as 0 bytes", QUrl::fromLocalFile(dir.filePath("none.jpg")), 6, 1},
        {"no album answer, no block", QUrl("http://example.invalid/a.jpg"), 6, 0},
    };
    for (const Case& c : cases) {
        // The callbacks hold references to these locals, so the queue must drain before the
        // iteration ends.
        int result = 0;
        bool onMain = false;
        Tools::checkImageIsLegalWithImageURL(
            c.url, c.limit,
            [&] {
                result = 1;
                onMain = isMainThread();
            },
            [&] {
                result = -1;
                onMain = isMainThread();
            });
        EXPECT_EQ(result, 0) << c.name << ": answered later, not inline";
        // Waiting for this marker instead of a result also covers the row where neither callback
        // runs.
        bool drained = false;
        dispatchMain([&] { drained = true; }); // runs after the check's answer
        ASSERT_TRUE(testsupport::waitUntil([&] { return drained; }));
        EXPECT_EQ(result, c.expected) << c.name;
        if (c.expected != 0) {
            EXPECT_TRUE(onMain) << c.name;
        }
    }
}

TEST(CheckTools, ImagesScaledFilledAndLoaded)
{
    QImage source(20, 10, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::blue);
    EXPECT_EQ(Tools::scaleImageWithImage(source, 0.5).size(), QSize(10, 5));
    EXPECT_EQ(Tools::scaleImageWithImage(source, 3.0).size(), QSize(60, 30));
    EXPECT_EQ(Tools::scaleImageWithImage(source, QSizeF(7, 3)).size(), QSize(7, 3));
    EXPECT_TRUE(Tools::scaleImageWithImage(source, 0.0).isNull());
    EXPECT_TRUE(Tools::scaleImageWithImage(QImage(), 2.0).isNull());

    const QImage red = Tools::imageWithColor(Qt::red, {4, 2});
    EXPECT_EQ(red.size(), QSize(4, 2));
    // Pixel (3, 1) is the far corner of the 4 by 2 image, so the fill must reach the last column
    // and row.
    EXPECT_EQ(red.pixelColor(3, 1), QColor(Qt::red));
    EXPECT_TRUE(Tools::imageWithColor(Qt::red, {0, 2}).isNull());

    EXPECT_TRUE(Tools::resizedImage("no_such_image").isNull());
}

TEST(CheckTools, BadgeCountGoesThroughTheApplication)
{
    auto& app = Application::sharedApplication();
    Tools::changeApplicationIconBadgeNumberTo(5);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 5);
    Tools::applicationIconBadgeNumberPlusOne();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 6);
    Tools::applicationIconBadgeNumberMinusOne();
    Tools::applicationIconBadgeNumberMinus(2);
    // 6 less 1 less 2 leaves 3.
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);

    std::thread worker([] { Tools::applicationIconBadgeNumberPlusOne(); });
    worker.join();
    // Joining the worker only shows that its call returned; the count may change later on the main
    // thread, so the test polls for 3 + 1 = 4.
    EXPECT_TRUE(testsupport::waitUntil([&] { return app.applicationIconBadgeNumber() == 4; }));
    Tools::changeApplicationIconBadgeNumberTo(0);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}
