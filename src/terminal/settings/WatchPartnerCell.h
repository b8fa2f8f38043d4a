#pragma once
// A partner of a watch: its name ("称  呼", ending in an arrow) and phone ("手机号") fields on a
// front that swipes left over a delete button.
#include "ui/SwipeActionCell.h"

class QLineEdit;

class WatchPartnerCell : public SwipeActionCell
{
    Q_OBJECT
public:
    explicit WatchPartnerCell(const QString& reuseIdentifier = QStringLiteral("CGPartnerCell"));
    QLineEdit* nameTF() const { return m_nameTF; }
    QLineEdit* telTF() const { return m_telTF; }

protected:
    void layoutFront(int w, int h) override;

private:
    QLineEdit* m_nameTF;
    QLineEdit* m_telTF;
};
