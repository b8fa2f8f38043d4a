#pragma once
// A list row with a text and a check picture at the right showing whether it is chosen.
#include "platform/TableViewCell.h"

class ImageView;

class CheckMarkRowCell : public TableViewCell
{
    Q_OBJECT
public:
    // The data label takes its size from the cell's size at creation.
    explicit CheckMarkRowCell(const QString& reuseIdentifier = {},
                              const QSize& size = QSize(320, 44), QWidget* parent = nullptr);

    QLabel* dataLabel() const { return m_dataLabel; }
    ImageView* checkImageView() const { return m_check; }
    bool isChoosed() const { return m_isChoosed; }
    void setIsChoosed(bool isChoosed);

protected:
    void layoutSubviews() override;

private:
    QLabel* m_dataLabel;
    ImageView* m_check;
    bool m_isChoosed = false;
};
