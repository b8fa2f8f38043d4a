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
