/*
 * Lays out one comment row: head picture, name, time, text, a reply button and, where allowed, a
 * delete button. setComment throws away the previous row's widgets and builds new ones, so a cell
 * can be filled again with another comment. heightFor is static arithmetic over the measured text,
 * and setComment uses the same figure to place its widgets, so the table should take its row
 * height from there. Clicks pass the stored comment to the reply or delete handler.
 */
#include "growth/record/ProcessCommentCell.h"

#include "common/Tools.h"
#include "growth/record/GrowthLabel.h"
#include "growth/record/GrowthPictures.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/WebImageLoading.h"
#include "ui/CGShowHeaderImageView.h"
#include "ui/GGButton.h"

#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>

namespace
{

constexpr int kTextLeft = 60;

QFont commentFont()
{
    QFont font;
    font.setPixelSize(14);
    return font;
}

int textWidth()
{
    return GrowthLook::kScreenWidth - 75;
}

// The comment text, painted with its reply name in gray: the text stays plain (never markup).
class CommentText : public QWidget
{
public:
    CommentText(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
    {
        setObjectName(QStringLiteral("commentLabel"));
        // The text is painted, not held by a label, so the property is what makes it readable from
        // outside.
        setProperty("text", text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QTextLayout layout(m_text, commentFont());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const int grey = ProcessCommentCell::replyNameLength(m_text);
        QList<QTextLayout::FormatRange> formats;
        QTextCharFormat dark;
        dark.setForeground(QColor(80, 80, 80));
        formats.append({0, int(m_text.size()), dark});
        if (grey > 0) {
            QTextCharFormat gray;
            gray.setForeground(QColor(136, 136, 136));
            // Laid over the dark range from index 2, just past "回复", so only the name turns gray.
            formats.append({2, grey, gray});
        }
        layout.setFormats(formats);
        layout.beginLayout();
        qreal y = 0;
        // The layout makes lines until the text runs out; each is placed under the one before by
        // adding up the heights.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width());
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        layout.draw(&p, QPointF(0, 0));
    }

private:
    QString m_text;
};

// Measures the wrapped text in a document that is never shown, using the font CommentText paints
// with. The margin is set to 0 because the document's default one would add to the height, and the
// result is rounded up so a fraction of a pixel is not cut off.
int commentHeight(const QString& text)
{
    QTextDocument document;
    document.setDefaultFont(commentFont());
    document.setDocumentMargin(0);
    document.setPlainText(text);
    document.setTextWidth(textWidth());
    return int(std::ceil(document.size().height()));
}

} // namespace

ProcessCommentCell::ProcessCommentCell() : TableViewCell(QString::fromLatin1(kIdentifier))
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    setBackgroundColor(Qt::white);
}

// The 35 covers the 26 above the text and 9 more. For a text 20 high the row is 55, and setComment
// gives the text widget 55 - 30 = 25, from y 26 to 51.
int ProcessCommentCell::heightFor(const commentModel& comment)
{
    return commentHeight(comment.comment()) + 35;
}

// Length of the name between "回复" and the colon, or 0 if the text is not a reply. In "回复AB：好" the
// colon is at index 4, so the answer is 2. No colon, or one directly after "回复", gives 0.
int ProcessCommentCell::replyNameLength(const QString& comment)
{
    if (!comment.startsWith(QStringLiteral("回复"))) {
        return 0;
    }
    // The full-width colon is looked for first; the ASCII one counts only when there is none.
    qsizetype k = comment.indexOf(QStringLiteral("："));
    if (k < 0) {
        k = comment.indexOf(QLatin1Char(':'));
    }
    return k > 2 ? int(k - 2) : 0;
}

void ProcessCommentCell::setComment(const commentModel& comment, bool deletable, bool firstRow)
{
    // Kept in the cell because the click handlers below read it when pressed.
    m_comment = comment;
    setProperty("tag", comment.comment_id().toLongLong() + 2000);
    // Deleting the old content takes its child widgets and their click connections with it, so
    // nothing of the previous comment can still fire.
    delete m_content;
    auto* content = new QWidget(contentView());
    m_content = content;
    const int w = GrowthLook::kScreenWidth - 20;
    const int h = heightFor(comment);
    content->setGeometry(0, 0, w, h);
    if (firstRow) {
        auto* line = new QWidget(content);
        line->setObjectName(QStringLiteral("topLine"));
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, QColor(204, 204, 204, 230));
        line->setPalette(palette);
        line->setGeometry(20, 0, GrowthLook::kScreenWidth - 60, 1);
    }
    auto* avatar = new ImageView(content);
    avatar->setObjectName(QStringLiteral("avatarButton"));
    avatar->setGeometry(15, 8, 36, 36);
    avatar->setCornerRadius(18);
    avatar->setContentMode(ImageView::ContentMode::AspectFill);
    WebImageLoading::setImageWithURL(avatar, QUrl(comment.img_thumbnail()),
                                     GrowthPictures::defaultHead(36));
    CGShowHeaderImageView::showHeaderImageViewWithUrl(avatar, comment.img());
    growthLabel(content, QStringLiteral("nameLabel"), comment.comment_name(), 13,
                QColor(47, 186, 204))
        ->setGeometry(kTextLeft, 6, 150, 16);
    auto* time =
        growthLabel(content, QStringLiteral("timeLabel"),
                    Tools::formatShortDateForMessageToNSStringWithYear(comment.comment_time()), 11,
                    QColor(170, 170, 170));
    time->setGeometry(kTextLeft + 150, 6, 125, 16);
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* text = new CommentText(comment.comment(), content);
    text->setGeometry(kTextLeft, 26, textWidth() - 10, h - 30);

    m_replyButton = new GGButton(content);
    m_replyButton->setObjectName(QStringLiteral("replyButton"));
    m_replyButton->setTitle(QStringLiteral("回复"));
    m_replyButton->setTitleColor(QColor(47, 186, 204));
    QFont font = m_replyButton->font();
    font.setPixelSize(12);
    m_replyButton->setFont(font);
    m_replyButton->setButtonID(comment.comment_name());
    m_replyButton->setGeometry(w - 45, 4, 40, 20);
    connect(m_replyButton, &QAbstractButton::clicked, this, [this] {
        if (m_onReply) {
            m_onReply(m_comment);
        }
    });
    // The earlier button went with the old content. A row that may not be deleted has to leave
    // null here, not a pointer to that button.
    m_deleteButton = nullptr;
    if (deletable) {
        m_deleteButton = new Button(content);
        m_deleteButton->setObjectName(QStringLiteral("deleteCommentButton"));
        m_deleteButton->setTitle(QStringLiteral("删除"));
        m_deleteButton->setTitleColor(QColor(235, 87, 87));
        m_deleteButton->setFont(font);
        m_deleteButton->setGeometry(w - 45, h - 22, 40, 20);
        connect(m_deleteButton, &QAbstractButton::clicked, this, [this] {
            if (m_onDelete) {
                m_onDelete(m_comment);
            }
        });
    }
    // Qt keeps a child hidden if it is added to a parent already on screen, so a refilled cell
    // would stay blank without this.
    content->show();
}
