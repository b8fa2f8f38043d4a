#pragma once
// One row of the identity chooser's table: two identity cards side by side (the second hidden
// on an odd last row). Rows are reused as the table scrolls, so the cards show whatever
// identities the row is given.
#include "app/identity/UserIdentityCell.h"
#include "platform/TableViewCell.h"

#include <array>

class UserIdentityRowCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kColumns = 2;

    explicit UserIdentityRowCell(const QString& reuseIdentifier);

    UserIdentityCell* card(int column) const { return m_cards.at(column); }
    // Where the cards stand: their size, the gap before the first and between the two, and the
    // gap above them.
    void setCardGeometry(QSize size, int sideMargin, int spacing);

protected:
    void layoutSubviews() override;

private:
    std::array<UserIdentityCell*, kColumns> m_cards{};
    QSize m_cardSize;
    int m_sideMargin = 0;
    int m_spacing = 0;
};
