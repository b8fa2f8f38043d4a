/*
 * Keeps a row's two cards, made once with the row, in step with a geometry that arrives later:
 * setCardGeometry stores it and has layoutSubviews place the cards.
 */
#include "app/identity/UserIdentityRowCell.h"

UserIdentityRowCell::UserIdentityRowCell(const QString& reuseIdentifier)
    : TableViewCell(reuseIdentifier)
{
    for (auto& card : m_cards) {
        card = new UserIdentityCell(contentView());
    }
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    setBackgroundColor(QColor(240, 240, 240)); // the screen's own background between cards
}

void UserIdentityRowCell::setCardGeometry(QSize size, int sideMargin, int spacing)
{
    if (size == m_cardSize && sideMargin == m_sideMargin && spacing == m_spacing) {
        return;
    }
    m_cardSize = size;
    m_sideMargin = sideMargin;
    m_spacing = spacing;
    layoutSubviews();
}

void UserIdentityRowCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    for (int column = 0; column < kColumns; ++column) {
        // With a margin of 10, cards 150 wide and a spacing of 8, the columns start at 10 and 168.
        const int x = m_sideMargin + column * (m_cardSize.width() + m_spacing);
        m_cards.at(column)->setGeometry(x, m_spacing, m_cardSize.width(), m_cardSize.height());
    }
}
