#pragma once
// A white check-box button carrying the id and name of what it stands for; its title sits
// after the box when ticked and centred otherwise.
#include "platform/Button.h"

class CheckItemButton : public Button
{
    Q_OBJECT
public:
    explicit CheckItemButton(QWidget* parent = nullptr);

    QString ID() const { return m_ID; }
    void setID(const QString& id) { m_ID = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

protected:
    QRect imageRectForContentRect(const QRect& contentRect) const override;
    QRect titleRectForContentRect(const QRect& contentRect) const override;

private:
    QString m_ID;
    QString m_name;
};
