/*
 * Shows a message in a dark rounded label that stays centred while the view is resized or scaled.
 * Changes of text, scale and size all end in layoutLabel, which recomputes the label's geometry
 * from the view's size and m_scale. Opacity acts on the whole view through a graphics effect.
 */
#include "ui/ToastView.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace
{
constexpr int kLabelWidth = 240;
constexpr int kLabelMinHeight = 44;
} // namespace

ToastView::ToastView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GGAlertView"));
    // Clicks pass through to the widgets the toast covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    m_label = label;
    layoutLabel();
}

void ToastView::setAlertTitle(const QString& title)
{
    m_alertTitle = title;
    if (!m_label) {
        return;
    }
    m_label->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 180); color: white;"
                                          " border-radius: 10px; padding: 10px; }"));
    m_label->setText(title);
    layoutLabel();
}

void ToastView::setScale(qreal scale)
{
    m_scale = scale;
    layoutLabel();
}

void ToastView::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (effect == nullptr) {
        // Made on the first call and reused by later ones.
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void ToastView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLabel();
}

void ToastView::paintEvent(QPaintEvent* event)
{
    // The view itself stays transparent; only its label shows.
    Q_UNUSED(event)
}

void ToastView::layoutLabel()
{
    if (!m_label) {
        return;
    }
    // Narrow views keep 20 pixels free on each side: a width of 200 gives 160, a width of 400 the
    // full 240. At scale 0.5 those 240 become 120.
    const int w = qMin(kLabelWidth, qMax(1, width() - 40));
    const int h = qMax(kLabelMinHeight, m_label->heightForWidth(w));
    // The pop-up animation scales the label about the middle of the view.
    const int sw = qMax(1, qRound(w * m_scale));
    const int sh = qMax(1, qRound(h * m_scale));
    m_label->setGeometry((width() - sw) / 2, (height() - sh) / 2, sw, sh);
}
