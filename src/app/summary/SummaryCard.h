#pragma once
// The look the summary cards share: a white rounded card with a coloured icon and a title in
// its top row, drawn behind the card's labels.
#include "ui/BaseCell.h"

#include <QLabel>

class SummaryCard : public BaseCell
{
    Q_OBJECT
public:
    explicit SummaryCard(QWidget* parent = nullptr);

    QLabel* titleLbl() const { return m_titleLbl; }
    QLabel* iconImg() const { return m_iconImg; }
    // The labels whose font follows the window class.
    QList<QLabel*> lbls() const { return m_lbls; }

    // 1 (375-point window) gives the labels the system font of 11 points, 2 (414) of 12;
    // other values change nothing.
    void setPhoneType(int phoneType);
    void setFontForPhoneType(const QFont& font) override;

signals:
    void tapped();

protected:
    QLabel* makeLabel(const QString& name, bool followsPhoneType = true);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_titleLbl;
    QLabel* m_iconImg;
    QList<QLabel*> m_lbls;
};
