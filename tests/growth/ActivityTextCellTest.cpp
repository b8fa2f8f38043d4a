// The title and content limits of the activity forms: typing past 40 title characters is
// refused with its message, as is a paste from the context menu or a drop that would make the
// title longer or bring emoji; text that reaches the content by another way is cut to 400
// without splitting a character, and every accepted change is reported.
#include "growth/activity/ActivityTextCell.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"
#include "ui/PlaceholderTextView.h"
#include "uicore/AlertPresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

TEST(ActivityTextCellTest, LimitsAndReports)
{
    auto presenter = testsupport::RecordingPresenter::install();
    ActivityTextCell cell;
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

TEST(ActivityTextCellTest, PastedAndDroppedTitlesKeepTheLimitAndRefuseEmoji)
{
    auto presenter = testsupport::RecordingPresenter::install();
    AlertPresenter::setAutoDismissDelayForTesting(5);
    // The context menu's paste and a drop change the field before any key check sees them.
    const auto paste = [](QLineEdit* field, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        field->paste();
    };
    const auto drop = [](QLineEdit* field, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPoint at(field->width() - 2, field->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &event);
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char* way;
        std::function<void(QLineEdit*, const QString&)> insert;
        QString text;
        QString kept;
        QString message;
    };
    const QList<Case> cases = {
        {"paste", paste, QString(41, QLatin1Char('p')), QString(), "活动标题不能超过40个字"},
        {"drop", drop, QString(41, QLatin1Char('d')), QString(), "活动标题不能超过40个字"},
        {"paste", paste, QStringLiteral("春游") + emoji, QString(), "暂不支持表情输入"},
        {"drop", drop, QStringLiteral("春游") + emoji, QString(), "暂不支持表情输入"},
        {"paste", paste, QString(40, QLatin1Char('p')), QString(40, QLatin1Char('p')), QString()},
    };
    for (const Case& c : cases) {
        presenter->removeAll();
        // An alert of the same message is not shown twice at once.
        ASSERT_TRUE(testsupport::waitUntil(
            [] { return AlertPresenter::shareInstance().alertViews().isEmpty(); }));
        ActivityTextCell cell;
        cell.resize(375, 185);
        cell.show();
        QString reported = QStringLiteral("none");
        cell.returnTitleStrAndContextStr([&reported](int kind, const QString& text) {
            if (kind == 0) {
                reported = text;
            }
        });
        c.insert(cell.titleTextField(), c.text);
        QCoreApplication::processEvents();
        EXPECT_EQ(cell.titleTextField()->text(), c.kept) << c.way;
        if (c.message.isEmpty()) {
            EXPECT_EQ(reported, c.kept) << c.way;
        } else {
            EXPECT_EQ(reported, QStringLiteral("none")) << c.way;
            // The length through the request presenter, emoji through the alert view.
            EXPECT_TRUE(presenter->shownTexts().contains(c.message) ||
                        AlertPresenter::shareInstance().takeShownMessageForTesting(c.message))
                << c.way;
        }
    }
    AlertPresenter::setAutoDismissDelayForTesting(-1);
    testsupport::RecordingPresenter::uninstall();
}

} // namespace
