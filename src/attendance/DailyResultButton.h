#pragma once
// One of the five state buttons above the result pages: its image is a strip across the
// button's full width, 7 points high and 43 points from its top, marking the chosen state.
#include "platform/Button.h"

class DailyResultButton : public Button
{
    Q_OBJECT
public:
    explicit DailyResultButton(QWidget* parent = nullptr);

protected:
    QRect imageRectForContentRect(const QRect& contentRect) const override;
    QRect titleRectForContentRect(const QRect& contentRect) const override;
};
