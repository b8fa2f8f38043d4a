#pragma once
// The one-label row of the teacher's grade and class lists.
#include "platform/TableViewCell.h"

class ContactsClassInfoModel;

class FenceClassCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit FenceClassCell(const QString& reuseIdentifier = QStringLiteral("classCell"));

    QLabel* classNameLbl() const { return m_classNameLbl; }
    void setModel(const ContactsClassInfoModel& model);

protected:
    void layoutSubviews() override;

private:
    QLabel* m_classNameLbl = nullptr;
};
