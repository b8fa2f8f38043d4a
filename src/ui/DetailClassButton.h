#pragma once
// A list-row button: title from 50 points at the left, a 22-point mark 15 points from the right.
#include "platform/Button.h"

class DetailClassButton : public Button
{
    Q_OBJECT
public:
    explicit DetailClassButton(QWidget* parent = nullptr);

protected:
    QRect imageRectForContentRect(const QRect& contentRect) const override;
    QRect titleRectForContentRect(const QRect& contentRect) const override;
};
