/*
 * Builds a bar with a like button and a comment button, each followed by its count. A press only
 * calls the block that was set for it; the bar does not change its own state or counts, which
 * follow the setters, so they change when the owner says so.
 */
#include "growth/activity/ActivityDetailHeaderBarView.h"

#include "growth/activity/ActivityArtwork.h"
#include "platform/Button.h"

#include <QLabel>

namespace
{

QLabel* countLabel(QWidget* parent, const QString& name)
{
    return ActivityArtwork::label(parent, name, 15, ActivityArtwork::accent());
}

} // namespace

ActivityDetailHeaderBarView::ActivityDetailHeaderBarView(QWidget* parent) : QWidget(parent)
{
    m_amazingButton = new Button(this);
    m_amazingButton->setObjectName(QStringLiteral("amazingButton"));
    m_amazingButton->setTitle(QStringLiteral("♡ 赞"));
    // Both looks are stored by control state, so setLoveButtonState switches title and colour just
    // by selecting the button.
    m_amazingButton->setTitle(QStringLiteral("♥ 已赞"), Button::ControlState::Selected);
    m_amazingButton->setTitleColor(ActivityArtwork::textGrey());
    m_amazingButton->setTitleColor(QColor(234, 101, 66), Button::ControlState::Selected);
    m_amazingButton->setGeometry(15, 3, 64, 24);
    m_loveNumber = countLabel(this, QStringLiteral("loveNumber"));
    // The positions are fixed and tight: the button covers 15 to 79 and its count starts at 80, so
    // a wider title means moving what follows.
    m_loveNumber->setGeometry(80, 3, 60, 24);

    m_commentButton = new Button(this);
    m_commentButton->setObjectName(QStringLiteral("commentButton"));
    m_commentButton->setTitle(QStringLiteral("评论"));
    m_commentButton->setTitleColor(ActivityArtwork::textGrey());
    m_commentButton->setGeometry(160, 3, 50, 24);
    m_commentNumber = countLabel(this, QStringLiteral("commentNumber"));
    m_commentNumber->setGeometry(211, 3, 70, 24);

    // The block is looked up at the press, so it can be set or replaced later; without one the
    // press does nothing.
    connect(m_amazingButton, &QAbstractButton::clicked, this, [this] {
        if (m_loveBlock) {
            m_loveBlock(m_amazingButton);
        }
    });
    connect(m_commentButton, &QAbstractButton::clicked, this, [this] {
        if (m_commentBlock) {
            m_commentBlock();
        }
    });
    // Going through the setters makes the stored numbers and the labels start out alike, at "( 0
    // )".
    setLove(0);
    setComment(0);
}

void ActivityDetailHeaderBarView::setLove(int love)
{
    m_love = love;
    m_loveNumber->setText(QStringLiteral("( %1 )").arg(love));
}

void ActivityDetailHeaderBarView::setComment(int comment)
{
    m_comment = comment;
    m_commentNumber->setText(QStringLiteral("( %1 )").arg(comment));
}

// Leaves the count alone; a changed like needs setLove as well.
void ActivityDetailHeaderBarView::setLoveButtonState(bool liked)
{
    m_loveButtonState = liked;
    m_amazingButton->setSelected(liked);
}
