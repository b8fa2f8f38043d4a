/*
 * Makes, moves and puts away the comment bar, which lives in the host window rather than inside
 * the form, so moving the form leaves it in place.
 */
#include "ui/FormScreen.h"

#include "ui/ViewMotion.h"

namespace
{
constexpr int kCommentBarHeight = 40;
} // namespace

// y is the bar's top edge: for a height of 40, y 500 gives centre 520. Seconds become
// milliseconds.
void FormScreen::moveBar(CommentBarView* bar, int y, double duration)
{
    ViewMotion::moveCenter(bar, QPointF(bar->width() / 2.0, y + bar->height() / 2.0),
                           qRound(duration * 1000));
}

void FormScreen::showCommentBar()
{
    QWidget* win = hostWindow();
    // A bar already put away is not reused; a new one replaces it.
    if (!m_textView_keyboard || m_textView_keyboard->isPutAway()) {
        auto* bar = new CommentBarView(
            QRect(0, win->height() - kCommentBarHeight, win->width(), kCommentBarHeight), win);
        bar->setDelegate(this);
        bar->show();
        m_textView_keyboard = bar;
    }
    m_textView_keyboard->raise();
    m_textView_keyboard->setPlaceHolder(m_formPlaceholder);
    m_textView_keyboard->textView()->setFocus(Qt::OtherFocusReason);
}

void FormScreen::putAwayBars(bool remove)
{
    // Searches the whole window, so bars this screen no longer points to are included.
    const auto bars = hostWindow()->findChildren<CommentBarView*>();
    for (CommentBarView* bar : bars) {
        if (bar->isPutAway()) {
            continue;
        }
        if (bar->textView()) {
            bar->textView()->clearFocus();
        }
        if (remove) {
            bar->removeFromSuperview();
        }
    }
    if (remove) {
        m_textView_keyboard = nullptr;
    }
}

void FormScreen::downTextView()
{
    putAwayBars(false);
}

void FormScreen::removeTextView()
{
    putAwayBars(true);
}
