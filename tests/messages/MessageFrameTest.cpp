// Row geometry of chat messages on a 320-point screen: sides, time rows, text wrapping,
// pictures, voice bubbles before and after their file is local, and a message too long to
// lay out whole.
#include "messages/MessageFrame.h"
#include "messages/MessageCell.h"
#include "ui/CopyButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace
{

class MessageFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { MessageFrame::setScreenWidthForTesting(320); }
    void TearDown() override { MessageFrame::setScreenWidthForTesting(0); }
};

MessageDetailModel message(qint64 sendId, bool showTime, const QString& text)
{
    MessageDetailModel m;
    m.send_id = sendId;
    m.showTime = showTime;
    m.context = text;
    return m;
}

} // namespace

TEST_F(MessageFrameTest, OwnAndOtherRowsSitOnTheirSides)
{
    MessageFrame own;
    own.setMessageDetail(message(1, false, QStringLiteral("好")));
    EXPECT_EQ(own.iconF(), QRectF(275, 5, 40, 40));
    EXPECT_EQ(own.timeBtnF(), QRectF());
    EXPECT_DOUBLE_EQ(own.contentBtnF().right(), 270);
    EXPECT_DOUBLE_EQ(own.contentBtnF().y(), 5);
    // One line of text is no taller than the head picture's row.
    EXPECT_DOUBLE_EQ(own.cellHeight(), std::max(50.0, own.contentBtnF().bottom() + 5));
    EXPECT_EQ(own.statusBtnF(), QRectF());

    MessageFrame other;
    other.setMessageDetail(message(0, true, QStringLiteral("好")));
    EXPECT_EQ(other.timeBtnF(), QRectF(110, 5, 100, 20));
    EXPECT_EQ(other.iconF(), QRectF(5, 30, 40, 40));
    EXPECT_DOUBLE_EQ(other.contentBtnF().x(), 50);
    EXPECT_DOUBLE_EQ(other.cellHeight(), std::max(75.0, other.contentBtnF().bottom() + 5));
}

TEST_F(MessageFrameTest, LongTextWrapsAndPicturesAreSquare)
{
    MessageFrame text;
    text.setMessageDetail(message(0, false, QString(200, QChar(0x5B57))));
    EXPECT_LE(text.contentBtnF().width(), 320 - 85);
    EXPECT_GT(text.contentBtnF().height(), 100);
    EXPECT_DOUBLE_EQ(text.cellHeight(), text.contentBtnF().bottom() + 5);

    MessageDetailModel pic = message(1, false, QString());
    pic.setPicurls(QStringLiteral("http://h/p.jpg,"));
    MessageFrame picture;
    picture.setMessageDetail(pic);
    EXPECT_EQ(picture.contentBtnF(), QRectF(220, 5, 50, 50));

    MessageFrame empty;
    empty.setMessageDetail(message(1, false, QString()));
    EXPECT_EQ(empty.contentBtnF().size(), QSizeF(30, 20));
}

TEST_F(MessageFrameTest, SendStatePutsTheStateButtonBesideTheBubble)
{
    MessageFrame frame;
    frame.setMessageDetail(message(1, false, QStringLiteral("好")));
    frame.setSendState(2);
    EXPECT_DOUBLE_EQ(frame.statusBtnF().right(), frame.contentBtnF().x() - 5);
    frame.setSendState(0);
    EXPECT_EQ(frame.statusBtnF(), QRectF());
}

TEST_F(MessageFrameTest, AMegabyteWithoutSpacesShowsWithinAFrameAndCopiesWhole)
{
    // What keeps a huge message within a frame (the row bench times it): only the bounded
    // shown part is measured and drawn, never the whole text.
    const QString huge(1024 * 1024, QLatin1Char('x'));
    MessageFrame frame;
    frame.setMessageDetail(message(0, false, huge));
    MessageCell cell;
    cell.resize(320, int(frame.cellHeight()));
    cell.setMessageFrame(frame);
    cell.grab();

    EXPECT_EQ(frame.shownText().size(), MessageFrame::kMaxShownChars + 1);
    EXPECT_TRUE(frame.shownText().endsWith(QStringLiteral("…")));
    EXPECT_EQ(cell.contentBtn()->currentTitle(), frame.shownText());
    EXPECT_LE(frame.contentBtnF().width(), 320 - 85);
    EXPECT_EQ(frame.messageDetail()->context.size(), huge.size());
    cell.contentBtn()->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), huge.size());

    // Lines count as well as characters; short texts and whole characters stay as they are.
    const QString lines = QString(QStringLiteral("行\n")).repeated(500);
    EXPECT_EQ(MessageFrame::boundedText(lines).count(QLatin1Char('\n')),
              MessageFrame::kMaxShownLines - 1);
    EXPECT_EQ(MessageFrame::boundedText(QStringLiteral("短")), QStringLiteral("短"));
    const QString emoji =
        QString(MessageFrame::kMaxShownChars - 1, QLatin1Char('a')) + QString::fromUtf8("😀😀");
    EXPECT_FALSE(MessageFrame::boundedText(emoji).chopped(1).back().isHighSurrogate());
}
