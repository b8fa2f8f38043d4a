#include "platform/PhoneStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace
{
const QColor kIndicatorColour(0, 0, 0, 90);

// The platform's style draws a control's focus from the focus flags of the option it is given
// (a frame, an outline in the highlight colour). The option is the caller's own, made for this
// one drawing: the flags are taken off while the platform's style draws, and put back after.
class WithoutFocus
{
public:
    explicit WithoutFocus(const QStyleOption* option)
        : m_option(const_cast<QStyleOption*>(option)),
          m_state(option ? option->state : QStyle::State())
    {
        if (m_option) {
            m_option->state &= ~(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
        }
    }
    ~WithoutFocus()
    {
        if (m_option) {
            m_option->state = m_state;
        }
    }
    WithoutFocus(const WithoutFocus&) = delete;
    WithoutFocus& operator=(const WithoutFocus&) = delete;

private:
    QStyleOption* m_option;
    QStyle::State m_state;
};
} // namespace

PhoneStyle::PhoneStyle() : QProxyStyle() {}

void PhoneStyle::install()
{
    if (qobject_cast<PhoneStyle*>(QApplication::style())) {
        return;
    }
    QApplication::setStyle(new PhoneStyle); // the application owns it
}

int PhoneStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kIndicatorWidth;
    case PM_ScrollBarSliderMin:
        return kIndicatorMinimumLength;
    case PM_ScrollView_ScrollBarSpacing:
    case PM_ScrollView_ScrollBarOverlap:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int PhoneStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ScrollBar_ContextMenu: // the desktop's "scroll here" menu
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect PhoneStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                 SubControl subControl, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    // The whole bar is the groove: there are no arrow buttons at its ends.
    const QRect whole = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? whole.width() : whole.height();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int sliderLength = length;
    if (range > 0) {
        sliderLength = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
    }
    sliderLength = std::clamp(sliderLength, std::min(kIndicatorMinimumLength, length), length);
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                              length - sliderLength, bar->upsideDown);
    const auto along = [&](int from, int size) {
        return horizontal ? QRect(whole.left() + from, whole.top(), size, whole.height())
                          : QRect(whole.left(), whole.top() + from, whole.width(), size);
    };
    switch (subControl) {
    case SC_ScrollBarGroove:
        return whole;
    case SC_ScrollBarSlider:
        return along(start, sliderLength);
    case SC_ScrollBarSubPage:
        return along(0, start);
    case SC_ScrollBarAddPage:
        return along(start + sliderLength, length - start - sliderLength);
    default: // the arrow buttons, and the first and last positions of older styles
        return {};
    }
}

void PhoneStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameFocusRect) {
        return;
    }
    const WithoutFocus unfocused(option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void PhoneStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    const WithoutFocus unfocused(option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void PhoneStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ScrollBar) {
        const WithoutFocus unfocused(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Only the indicator is drawn; the list shows through the rest of the bar.
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
    if (slider.isEmpty() || !(option->state & State_Enabled)) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kIndicatorColour);
    const qreal radius = std::min(slider.width(), slider.height()) / 2.0;
    painter->drawRoundedRect(QRectF(slider), radius, radius);
    painter->restore();
}
