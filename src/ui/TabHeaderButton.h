#pragma once
// A tab-like header button: the title in a band above a thin bar picture across the button.
#include "platform/Button.h"

class TabHeaderButton : public Button
{
    Q_OBJECT
public:
    explicit TabHeaderButton(QWidget* parent = nullptr) : Button(parent) {}

protected:
    QRect imageRectForContentRect(const QRect& contentRect) const override;
    QRect titleRectForContentRect(const QRect& contentRect) const override;
};
