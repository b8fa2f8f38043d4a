#pragma once
// The program's look for the toolkit's own controls, as a phone draws them: no focus frame
// around a control that was tapped (a phone shows focus only by its caret), and thin scroll
// indicators without arrow buttons, context menu or groove in place of desktop scroll bars.
// Everything else is the platform's style.
#include <QProxyStyle>

class PhoneStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Makes it the application's style; later calls do nothing.
    static void install();

    // The indicator's thickness and its shortest length.
    static constexpr int kIndicatorWidth = 4;
    static constexpr int kIndicatorMinimumLength = 24;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

private:
    PhoneStyle();
};
