#pragma once
// A row of the profile ("TableViewCell"): icon, title and the value, shown as text or, for the
// user name, in an editable field tagged 200.
#include "platform/TableViewCell.h"

#include <QLabel>
#include <QLineEdit>

class ProfileCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ProfileCell(QWidget* parent = nullptr);

    QLabel* iconView() const { return m_icon; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* valueLabel() const { return m_value; }
    QLineEdit* valueField() const { return m_field; }

    // Shows the value in the field (editable) or in the label.
    void setValue(const QString& value, bool editable);

protected:
    void layoutSubviews() override;

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_value;
    QLineEdit* m_field;
};
