#pragma once
// One row of the Me tab: the row's picture and its title; the content view turns light gray
// while a finger is on the row.
#include "platform/TableViewCell.h"

#include <QLabel>

class MeRowCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "CGMainMeCell";

    explicit MeRowCell(QWidget* parent = nullptr);

    QLabel* iconImg() const { return m_iconImg; }
    QLabel* nameLbl() const { return m_nameLbl; }

    void setHighlighted(bool highlighted, bool animated = false) override;

protected:
    void layoutSubviews() override;

private:
    QLabel* m_iconImg;
    QLabel* m_nameLbl;
};
