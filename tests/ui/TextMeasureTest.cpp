// Text measuring needs the font database, which only a GUI application has; the common
// folder's own program runs without one.
#include "common/TimeTexts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(TextTools, SizeWithFontWrapsWithinTheBox)
{
    const QFont font = QGuiApplication::font();
    const qreal line = QFontMetricsF(font).lineSpacing();
    EXPECT_EQ(sizeWithFont(QString(), font, {100, 100}), QSizeF(0, 0));

    const QSizeF one = sizeWithFont("短", font, {300, 1000});
    EXPECT_GT(one.width(), 0);
    EXPECT_LT(one.width(), 300);
    EXPECT_GE(one.height(), line - 1);
    EXPECT_LE(one.height(), 2 * line);

    const QString longText(200, QChar(0x5B57)); // no spaces: breaks inside the "word"
    const QSizeF many = sizeWithFont(longText, font, {120, 10000});
    EXPECT_LE(many.width(), 120);
    EXPECT_GT(many.height(), 3 * one.height());

    const QSizeF capped = sizeWithFont(longText, font, {120, 3 * line});
    EXPECT_LE(capped.height(), 3 * line);
    EXPECT_GT(capped.height(), line);
}

// A text the user broke into lines is as high as its lines and as wide as the longest, as the
// chat bubble draws it; measured as one run it came out two lines high and cut the rest off.
TEST(TextTools, SizeWithFontStartsANewLineAtEachLineBreak)
{
    const QFont font = QGuiApplication::font();
    const QSizeF one = sizeWithFont(QStringLiteral("第一行"), font, {300, 1000});
    const QSizeF three = sizeWithFont(QStringLiteral("第一行\n第二行\n第三行"), font, {300, 1000});
    EXPECT_NEAR(three.width(), one.width(), 1);
    EXPECT_NEAR(three.height(), 3 * one.height(), 2);
}
