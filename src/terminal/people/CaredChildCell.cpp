/*
 * Lays out one row of the children list, with the name moving left or right according to whether
 * the selection mark is shown.
 */
#include "terminal/people/CaredChildCell.h"

#include "platform/Button.h"
#include "terminal/TerminalPictures.h"

#include <QLabel>

#include <algorithm>

namespace
{
constexpr int kMargin = 15;
constexpr int kMarkSize = 22;
constexpr int kMarkGap = 6;
} // namespace

CaredChildCell::CaredChildCell(const QString& reuseIdentifier)
    : SwipeActionCell(reuseIdentifier, ActionSpan::AboveLine)
{
    m_mark = new Button(front());
    m_mark->setObjectName(QStringLiteral("mark"));
    m_mark->setProperty("tag", 100);
    TerminalPictures::toggle(m_mark);
    // The row takes the tap; the mark only shows which child was chosen.
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name = new QLabel(front());
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_name->setProperty("tag", 200);
    // Names are shown literally, even if they contain something that looks like markup.
    m_name->setTextFormat(Qt::PlainText);
}

void CaredChildCell::setMarkShown(bool shown)
{
    m_mark->setVisible(shown);
    layoutSubviews();
}

void CaredChildCell::layoutFront(int w, int h)
{
    int x = kMargin;
    m_mark->setGeometry(x, (h - kMarkSize) / 2, kMarkSize, kMarkSize);
    // isHidden() reads the mark's own flag; isVisible() would also be false while the row itself
    // is not yet on screen. The name starts at 15 + 22 + 6 = 43 with the mark, at 15 without.
    if (!m_mark->isHidden()) {
        x += kMarkSize + kMarkGap;
    }
    m_name->setGeometry(x, 0, std::max(0, w - x - kMargin), h);
}
