#pragma once
// The one row of the password screen ("ManageStudentMaterialCell"): the new password (tag 100)
// and its repetition (tag 101), both hidden as typed.
#include "platform/TableViewCell.h"

#include <QLineEdit>

class SetPasswordCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit SetPasswordCell(QWidget* parent = nullptr);

    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* repeatField() const { return m_repeat; }

protected:
    void layoutSubviews() override;

private:
    QLineEdit* m_password;
    QLineEdit* m_repeat;
    QWidget* m_line;
};
