#include "growth/record/GrowthCommentCell.h"

#include "common/Tools.h"
#include "growth/WrappedTextView.h"
#include "growth/record/GrowthLabel.h"
#include "growth/record/GrowthPictures.h"
#include "platform/ImageView.h"
#include "platform/WebImageLoading.h"
#include "ui/DataButton.h"
#include "ui/ElidedLabel.h"
#include "ui/PictureOverlayOpener.h"

#include <QLabel>

#include <algorithm>

namespace
{

// Row geometry within the table's content width (the screen less 10 on each side): the text
// column starts right of the head picture and is as wide as the height rule measures it.
constexpr int kTextLeft = 52;
constexpr int kTextTop = 26;
constexpr int kReplyWidth = 40;
constexpr int kNameWidth = 110;

QFont commentFont()
{
    QFont font;
    font.setPixelSize(14);
    return font;
}

} // namespace

GrowthCommentCell::GrowthCommentCell()
    : SwipeActionCell(QString::fromLatin1(kIdentifier), ActionSpan::WholeRow)
{
    setBackgroundColor(Qt::white);
    // Comments are set apart by their spacing; only the first row has a line, at its top.
    if (QWidget* line = front()->findChild<QWidget*>(QStringLiteral("rowLine"))) {
        line->hide();
    }
    m_topLine = new QWidget(front());
    m_topLine->setObjectName(QStringLiteral("topLine"));
    m_topLine->setAutoFillBackground(true);
    QPalette palette = m_topLine->palette();
    palette.setColor(QPalette::Window, QColor(204, 204, 204, 230));
    m_topLine->setPalette(palette);

    m_avatar = new ImageView(front());
    m_avatar->setObjectName(QStringLiteral("avatarButton"));
    m_avatar->setCornerRadius(18);
    m_avatar->setContentMode(ImageView::ContentMode::AspectFill);

    // A long name ends in "…" short of the time, which is always shown whole.
    m_name = growthLabel<ElidedLabel>(front(), QStringLiteral("nameLabel"), QString(), 13,
                                      QColor(47, 186, 204));
    m_time = growthLabel(front(), QStringLiteral("timeLabel"), QString(), 11, QColor(170, 170, 170),
                         Qt::AlignRight | Qt::AlignVCenter);

    m_text = new WrappedTextView(front());
    m_text->setObjectName(QStringLiteral("commentLabel"));
    m_text->setFont(commentFont());
    m_text->setTextColor(QColor(80, 80, 80));

    m_replyButton = new DataButton(front());
    m_replyButton->setObjectName(QStringLiteral("replyButton"));
    m_replyButton->setTitle(QStringLiteral("回复"));
    m_replyButton->setTitleColor(QColor(47, 186, 204));
    m_replyButton->setAdjustsFontSizeToFitWidth(false);
    QFont font = m_replyButton->font();
    font.setPixelSize(12);
    m_replyButton->setFont(font);
    connect(m_replyButton, &QAbstractButton::clicked, this, [this] {
        if (m_onReply) {
            m_onReply(m_comment);
        }
    });
}

int GrowthCommentCell::textWidth()
{
    return GrowthLook::kScreenWidth - 75;
}

int GrowthCommentCell::heightFor(const GrowthCommentModel& comment)
{
    return WrappedTextView::heightFor(comment.comment(), commentFont(), textWidth()) + 35;
}

int GrowthCommentCell::replyNameLength(const QString& comment)
{
    if (!comment.startsWith(QStringLiteral("回复"))) {
        return 0;
    }
    qsizetype k = comment.indexOf(QStringLiteral("："));
    if (k < 0) {
        k = comment.indexOf(QLatin1Char(':'));
    }
    return k > 2 ? int(k - 2) : 0;
}

void GrowthCommentCell::setComment(const GrowthCommentModel& comment, bool firstRow)
{
    m_comment = comment;
    setProperty("tag", comment.comment_id().toLongLong() + 2000);
    m_topLine->setVisible(firstRow);
    WebImageLoading::setImageWithURL(m_avatar, QUrl(comment.img_thumbnail()),
                                     GrowthPictures::defaultHead(36));
    PictureOverlayOpener::showHeaderImageViewWithUrl(m_avatar, comment.img());
    m_name->setText(comment.comment_name());
    m_time->setText(Tools::formatShortDateForMessageToNSStringWithYear(comment.comment_time()));
    m_text->setText(comment.comment());
    m_text->setHighlight(2, replyNameLength(comment.comment()), QColor(136, 136, 136));
    m_replyButton->setButtonID(comment.comment_name());
    layoutSubviews();
}

void GrowthCommentCell::layoutFront(int w, int h)
{
    m_topLine->setGeometry(20, 0, GrowthLook::kScreenWidth - 60, 1);
    m_avatar->setGeometry(10, 8, 36, 36);
    // Name, time and the reply button share the first line without overlapping.
    const int replyX = w - kReplyWidth - 5;
    m_replyButton->setGeometry(replyX, 4, kReplyWidth, 20);
    // Without a picture the title takes the whole button.
    m_replyButton->setPiancha(-float(m_replyButton->height()));
    // The time keeps its whole width, also on a row narrowed by its open delete button; the
    // name gives way to it.
    const int timeRight = replyX - 5;
    const int timeWidth = std::min(m_time->sizeHint().width(), std::max(0, timeRight - kTextLeft));
    const int nameWidth = std::clamp(timeRight - timeWidth - 4 - kTextLeft, 0, kNameWidth);
    m_name->setGeometry(kTextLeft, 6, nameWidth, 16);
    m_time->setGeometry(kTextLeft + nameWidth, 6, timeRight - kTextLeft - nameWidth, 16);
    m_text->setGeometry(kTextLeft, kTextTop, textWidth(), std::max(0, h - kTextTop));
}
