// The title and content limits of the activity forms: typing past 40 title characters is
// refused with its message, text that reaches the content by another way is cut to 400
// without splitting a character, and every accepted change is reported.
#include "growth/activity/PleaseTitleTableViewCell.h"
#include "support/RecordingPresenter.h"
#include "ui/JDTextView.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

TEST(PleaseTitleTableViewCellTest, LimitsAndReports)
{
    auto presenter = testsupport::RecordingPresenter::install();
    PleaseTitleTableViewCell cell;
    cell.resize(375, 185);
    cell.show();
    QString title;
    QString content;
    cell.returnTitleStrAndContextStr(
        [&](int kind, const QString& text) { (kind == 0 ? title : content) = text; });

    cell.titleTextField()->setFocus();
    QTest::keyClicks(cell.titleTextField(), QString(41, QLatin1Char('x')));
    EXPECT_EQ(cell.titleTextField()->text().size(), 40);
    EXPECT_EQ(title.size(), 40);
    EXPECT_TRUE(presenter->alertTexts().contains(QStringLiteral("活动标题不能超过40个字")));
    // The return key ends the title's editing and inserts nothing.
    QTest::keyClick(cell.titleTextField(), Qt::Key_Return);
    EXPECT_EQ(cell.titleTextField()->text().size(), 40);

    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    cell.contextTextView()->setText(QString(399, QLatin1Char('a')) + emoji);
    EXPECT_EQ(cell.contextTextView()->text().size(), 399);
    EXPECT_EQ(content.size(), 399);
    testsupport::RecordingPresenter::uninstall();
}

} // namespace
