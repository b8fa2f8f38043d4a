#pragma once
// A check-box button of the custom-group row: 140 x 32 points, the box in the left 32-point
// square and the group's name after it.
#include "platform/Button.h"

class CustomGroupButton : public Button
{
    Q_OBJECT
public:
    explicit CustomGroupButton(QWidget* parent = nullptr);

protected:
    QRect imageRectForContentRect(const QRect& contentRect) const override;
    QRect titleRectForContentRect(const QRect& contentRect) const override;
};
