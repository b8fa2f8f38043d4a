/*
 * Builds its row of segment buttons on the first layout pass and only repositions them on later
 * ones. The count and titles are asked for during that one build, so the data source and the
 * starting index have to be set before the control is first laid out. The "tag" property written
 * while building carries a segment's index to the code that titles it and handles its click.
 * Clicks and arrow keys meet in btnAction, which moves the selection and then tells the delegate.
 */
#include "ui/SegmentedControl.h"

#include "platform/Button.h"
#include "platform/ImageNamed.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace
{
const QColor kBorderColor(36, 172, 194);
const QColor kTitleColor(54, 171, 191);
constexpr qreal kCornerRadius = 5;

// The named picture, or a plain fill of colour when the program has none by that name.
QPixmap backgroundNamed(const QString& name, const QColor& colour)
{
    const QPixmap named = imageNamed(name);
    if (!named.isNull()) {
        return named;
    }
    QPixmap pm(4, 4);
    pm.fill(colour);
    return pm;
}

// The 1-pixel rounded border, drawn over the segments as the control's own outline.
class SegmentBorder : public QWidget
{
public:
    explicit SegmentBorder(QWidget* parent) : QWidget(parent)
    {
        // The border lies over the whole control, so without this it would take the clicks meant
        // for the segments.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Paint out the corners so the segments look clipped to the rounded outline.
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath inside;
        inside.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        // Filled with the control's own window colour, so the corners blend in only where the
        // surface behind has that colour too.
        p.fillPath(outside.subtracted(inside), parentWidget()->palette().window());
        p.setPen(QPen(kBorderColor, 1));
        p.setBrush(Qt::NoBrush);
        // A 1-pixel pen is centred on its path; the half-pixel inset puts the stroke on whole
        // pixels, from 0 to 1 at the top edge, instead of half outside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                          kCornerRadius);
    }
};

// The 1-pixel separator at a segment's left edge.
class SegmentSeparator : public QWidget
{
public:
    explicit SegmentSeparator(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kBorderColor);
    }
};
} // namespace

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent), m_border(new SegmentBorder(this))
{
    setFocusPolicy(Qt::StrongFocus);
}

SegmentedControl::SegmentedControl(const QRect& frame, QWidget* parent) : SegmentedControl(parent)
{
    setGeometry(frame);
}

bool SegmentedControl::event(QEvent* event)
{
    // Polish comes before the first show, so the segments exist by then even if no resize has
    // reached the control.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Polish) {
        layoutSubviews();
    }
    return QWidget::event(event);
}

void SegmentedControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void SegmentedControl::layoutSubviews()
{
    if (m_needsSetup) {
        // Cleared before building, so a layout pass started from within setupUI, by the data
        // source for example, does not build a second set.
        m_needsSetup = false;
        setupUI();
    }
    placeSegments();
}

void SegmentedControl::setupUI()
{
    // Without a data source there are two segments, titled "0" and "1" by setupBtn.
    const int n = m_dataSource ? m_dataSource->numberOfButtonInSegmentControl(this) : 2;
    for (int i = 0; i < n; ++i) {
        auto* btn = new Button(this);
        // Has to be set before setupBtn, which reads it to ask for the title.
        btn->setProperty("tag", i);
        // Focus stays on the control itself, so the arrow keys reach its keyPressEvent after a
        // click on a segment.
        btn->setFocusPolicy(Qt::NoFocus);
        QFont f = btn->font();
        f.setPointSize(13);
        btn->setFont(f);
        setupBtn(btn);
        auto* separator = new SegmentSeparator(btn);
        separator->setGeometry(0, 0, 1, height());
        btn->show();
        // An index outside 0 to n - 1 matches no segment and leaves m_selectedBtn null; btnAction
        // and keyPressEvent both allow for that.
        if (i == m_selectedIndex) {
            btn->setSelected(true);
            m_selectedBtn = btn;
        }
        m_buttons.append(btn);
    }
    // The border was made in the constructor, so the newer buttons would otherwise cover it.
    m_border->raise();
}

void SegmentedControl::setupBtn(Button* button)
{
    const int tag = button->property("tag").toInt();
    button->setBackgroundImage(backgroundNamed(QStringLiteral("info_bg"), Qt::white),
                               Button::ControlState::Normal);
    button->setBackgroundImage(backgroundNamed(QStringLiteral("header"), kBorderColor),
                               Button::ControlState::Selected);
    button->setTitleColor(kTitleColor, Button::ControlState::Normal);
    button->setTitleColor(Qt::white, Button::ControlState::Selected);
    button->setTitle(m_dataSource ? m_dataSource->segmentControl(this, tag) : QString::number(tag));
    connect(button, &Button::clicked, this, [this, button] { btnAction(button); });
}

void SegmentedControl::btnAction(Button* button)
{
    // Pressing the selected segment again changes nothing and sends no report.
    if (button == m_selectedBtn) {
        return;
    }
    if (m_selectedBtn) {
        m_selectedBtn->setSelected(false);
    }
    button->setSelected(true);
    m_selectedBtn = button;
    const int tag = button->property("tag").toInt();
    // The index always follows the selected segment, told to a delegate or not.
    m_selectedIndex = tag;
    // Told last, so a delegate that asks for selectedIndex() or selectedButton() already gets the
    // new selection.
    if (m_delegate) {
        m_delegate->segmentControl(this, tag);
    }
}

void SegmentedControl::placeSegments()
{
    m_border->setGeometry(rect());
    const int n = int(m_buttons.size());
    for (int i = 0; i < n; ++i) {
        // Edges rounded from the exact share, so the segments fill the width with no gap.
        const int left = width() * i / n;
        // With a width of 200 and three segments the edges fall at 0, 66, 133 and 200, giving
        // widths of 66, 67 and 67.
        const int right = width() * (i + 1) / n;
        m_buttons[i]->setGeometry(left, 0, right - left, height());
        for (QWidget* child : m_buttons[i]->findChildren<SegmentSeparator*>()) {
            child->setGeometry(0, 0, 1, height());
        }
    }
}

void SegmentedControl::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || m_buttons.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int current = m_selectedBtn ? int(m_buttons.indexOf(m_selectedBtn)) : -1;
    // With nothing selected, Right starts at the first segment and Left at the last. Otherwise the
    // selection moves by one and stops at the ends: Left on segment 0 gives -1, which the range
    // check drops.
    const int next = current < 0 ? (step > 0 ? 0 : int(m_buttons.size()) - 1) : current + step;
    if (next >= 0 && next < m_buttons.size()) {
        btnAction(m_buttons[next]);
    }
}
