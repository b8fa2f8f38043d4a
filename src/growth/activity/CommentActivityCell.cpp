/*
 * Shows one comment from a frame object that carries both the comment and its measured rectangles.
 * setCommentFrame stores the frame, fills the widgets and lays them out; layoutSubviews copies the
 * rectangles, and the event filter on the avatar reads the same frame to open the large picture.
 * Until a frame is set, layout places none of these widgets and a tap opens nothing.
 */
#include "growth/activity/CommentActivityCell.h"

#include "common/TimeTexts.h"
#include "growth/WrappedTextView.h"
#include "growth/activity/ActivityArtwork.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "platform/WebImageLoading.h"
#include "ui/PictureOverlayOpener.h"

#include <QLabel>
#include <QMouseEvent>

CommentActivityCell::CommentActivityCell(QWidget* parent)
    : TableViewCell(identifier(), Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_headImageView = new ImageView(ActivityArtwork::defaultHead(), contentView());
    m_headImageView->setObjectName(QStringLiteral("headImageView"));
    m_headImageView->setCornerRadius(15);
    m_headImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headImageView->installEventFilter(this);
    m_nameLabel = ActivityArtwork::label(contentView(), QStringLiteral("nameLabel"), 14,
                                         ActivityArtwork::accent());
    m_contextLabel = new WrappedTextView(contentView());
    m_contextLabel->setObjectName(QStringLiteral("contextLabel"));
    // The frame measured the text's height with this same font; a different one here would cut the
    // text or leave a gap under it.
    m_contextLabel->setFont(CommentActivityCellFrame::textFont());
    m_contextLabel->setTextColor(ActivityArtwork::textGrey());
    // contextF is the text height plus 20: these 8 go above the first line and 12 remain below. A
    // text 40 high gets a box of 60 from y 37 to 97, in a row of 102.
    m_contextLabel->setTopInset(CommentActivityCellFrame::kTextTopInset);
    m_timeLabel = ActivityArtwork::label(contentView(), QStringLiteral("timeLabel"), 12,
                                         QColor(137, 137, 137));
}

// A dequeued cell still shows its previous comment, so the caller follows with setCommentFrame.
CommentActivityCell* CommentActivityCell::tableViewCell(TableView* tableView)
{
    if (auto* cell =
            dynamic_cast<CommentActivityCell*>(tableView->dequeueReusableCell(identifier()))) {
        return cell;
    }
    return new CommentActivityCell();
}

void CommentActivityCell::setCommentFrame(std::shared_ptr<CommentActivityCellFrame> frame)
{
    m_frame = std::move(frame);
    if (!m_frame) {
        return;
    }
    const ActivityCommentModel& c = m_frame->GrowthCommentModel();
    if (c.img_thumbnail.isEmpty()) {
        // Also voids the load a reused row may still have on its way.
        m_headImageView->setImage(ActivityArtwork::defaultHead());
    } else {
        // The row loads the thumbnail, with the default head as placeholder; the full picture's
        // address, img, is used when the avatar is tapped.
        WebImageLoading::setImageWithURL(m_headImageView, QUrl(c.img_thumbnail),
                                         ActivityArtwork::defaultHead());
    }
    m_nameLabel->setText(QStringLiteral("%1:").arg(c.comment_name));
    m_timeLabel->setText(TimeTexts::stringDeleteTStringAndOnlySecends(c.comment_date));
    m_contextLabel->setText(c.comment);
    // Rectangles differ from comment to comment, and a reused cell may keep its size, so no resize
    // can be counted on to apply the new ones.
    layoutSubviews();
}

void CommentActivityCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_frame) {
        return;
    }
    m_headImageView->setGeometry(m_frame->imageF());
    m_nameLabel->setGeometry(m_frame->nameF());
    m_contextLabel->setGeometry(m_frame->contextF());
    m_timeLabel->setGeometry(m_frame->timeF());
}

bool CommentActivityCell::eventFilter(QObject* watched, QEvent* event)
{
    // The release counts as the tap and is consumed here; other events, and a release without a
    // frame, go on to the base class.
    if (watched == m_headImageView && event->type() == QEvent::MouseButtonRelease && m_frame) {
        PictureOverlayOpener::showHeaderImageWithUrl(m_headImageView,
                                                     m_frame->GrowthCommentModel().img);
        return true;
    }
    return TableViewCell::eventFilter(watched, event);
}
