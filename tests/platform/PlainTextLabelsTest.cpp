// Labels of the program show a service's or a user's markup as the text it is; only a label
// the program marks as rich renders its own markup.
#include "platform/PlainTextLabels.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace
{

TEST(PlainTextLabels, MarkupFromTheServiceShowsAsText)
{
    PlainTextLabels::install(); // as the program's start does; a second call changes nothing
    const QString hostile = QStringLiteral(
        "<b>期末</b><font size=7>考试</font><img src=\"/tmp/a.png\"><a href=\"x\">y</a>");
    QWidget window;
    auto* name = new QLabel(hostile, &window);
    auto* own = new QLabel(&window);
    own->setTextFormat(Qt::RichText);
    own->setText(QStringLiteral("共<span style=\"color:red\">3</span>人"));
    window.show();
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), hostile);
    // Text set after the label has shown is plain too.
    name->setText(QStringLiteral("<i>新</i>"));
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    // Shown as text, the markup takes the room of its characters; rendered, it would not.
    EXPECT_GE(name->sizeHint().width(), name->fontMetrics().horizontalAdvance("<i>新</i>"));
    EXPECT_EQ(own->textFormat(), Qt::RichText);
}

} // namespace
