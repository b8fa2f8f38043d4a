/*
 * Draws a column of letters, centred vertically, and reports the section under the mouse. Painting
 * and hit testing both derive the column from rowHeight and the same top offset, so a change to
 * one must be made in the other.
 */
#include "messages/LetterIndexBar.h"

#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>

LetterIndexBar::LetterIndexBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("letterIndexBar"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void LetterIndexBar::setLetters(const QStringList& letters)
{
    m_letters = letters;
    setVisible(!letters.isEmpty());
    update();
}

int LetterIndexBar::rowHeight() const
{
    // Rows are 16 high at most and shrink to fit: 26 letters in a height of 260 get 10 each. More
    // letters than pixels gives 0, which sectionAt turns into -1.
    return m_letters.isEmpty() ? 0 : std::min(16, height() / int(m_letters.size()));
}

int LetterIndexBar::sectionAt(const QPoint& point) const
{
    const int row = rowHeight();
    if (row <= 0) {
        return -1;
    }
    // With height 400 and 10 letters, row is 16 and top is 120, so y = 140 gives section 1.
    const int top = (height() - row * int(m_letters.size())) / 2;
    const int i = (point.y() - top) / row;
    // The test against top is needed because integer division rounds towards zero: a point just
    // above the column would otherwise count as section 0.
    return point.y() >= top && i < m_letters.size() ? i : -1;
}

void LetterIndexBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Theme::kBrand);
    const int row = rowHeight();
    const int top = (height() - row * int(m_letters.size())) / 2;
    for (int i = 0; i < m_letters.size(); ++i) {
        p.drawText(QRect(0, top + i * row, width(), row), Qt::AlignCenter, m_letters.at(i));
    }
}

void LetterIndexBar::mousePressEvent(QMouseEvent* event)
{
    const int section = sectionAt(event->position().toPoint());
    if (section >= 0 && m_onSection) {
        m_onSection(section);
    }
}

void LetterIndexBar::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging within one letter reports the same section again with each move, so the callback
    // must bear repeats.
    mousePressEvent(event);
}
