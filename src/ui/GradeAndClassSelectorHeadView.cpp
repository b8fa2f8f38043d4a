/*
 * Shows one group header of a table: a check box, the group's name and an arrow that points down
 * when the group is open. Taps change nothing in the model here; they go to the delegate with the
 * section number, and the header then reads the shared model again to turn its arrow. Check mark
 * and arrow are also taken from the model whenever the header gets a new parent, so the model
 * should be set before the header is placed in the table.
 */
#include "ui/GradeAndClassSelectorHeadView.h"

#include "platform/ImageNamed.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QTransform>
#include <utility>

namespace
{
constexpr int kWidth = 375;
constexpr int kHeight = 44;
constexpr qreal kOpenDegrees = 90.0;
constexpr int kTurnMs = 500;

// The draw callback runs only when no picture of that name is found. Its coordinates must fit the
// 20 x 20 canvas, which is also the size of the arrow's label.
QPixmap named(const QString& name, const std::function<void(QPainter&)>& draw)
{
    const QPixmap image = imageNamed(name);
    if (!image.isNull()) {
        return image;
    }
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pixmap;
}

QPixmap checkBoxImage(bool selected)
{
    return named(selected ? QStringLiteral("selector_check_selected")
                          : QStringLiteral("selector_check_normal"),
                 [selected](QPainter& p) {
                     const QColor blue(54, 150, 240);
                     p.setPen(QPen(selected ? blue : QColor(180, 180, 180), 1.5));
                     p.setBrush(selected ? QBrush(blue) : QBrush(Qt::white));
                     p.drawEllipse(QRectF(2, 2, 16, 16));
                     if (selected) {
                         p.setPen(QPen(Qt::white, 2));
                         p.drawPolyline(QPolygonF({{6, 10}, {9, 13}, {14, 7}}));
                     }
                 });
}

// Points right at 0 degrees. Turning by 90 moves the tip from (13, 10) to (10, 13), so an open
// group's arrow points down.
QPixmap arrowImage()
{
    return named(QStringLiteral("selector_next"), [](QPainter& p) {
        p.setPen(QPen(QColor(160, 160, 160), 2));
        p.drawPolyline(QPolygonF({{7, 4}, {13, 10}, {7, 16}}));
    });
}
} // namespace

GradeAndClassSelectorHeadView::GradeAndClassSelectorHeadView(QWidget* parent)
    : QWidget(parent), m_openButton(new Button(this)), m_checkBoxButton(new Button(this)),
      m_nextImage(new QLabel(this)), m_gradeNameLabel(new QLabel(this)), m_arrow(arrowImage())
{
    setObjectName(QStringLiteral("GradeAndClassSelectorHeadView"));
    resize(kWidth, kHeight);

    // The expand control lies across the whole header, under the check box.
    m_openButton->setObjectName(QStringLiteral("openButton"));
    m_openButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_openButton, &QAbstractButton::clicked, this,
            [this] { openGradeGroup(m_openButton); });

    m_checkBoxButton->setObjectName(QStringLiteral("checkBoxButton"));
    m_checkBoxButton->setImage(checkBoxImage(false));
    m_checkBoxButton->setImage(checkBoxImage(true), Button::ControlState::Selected);
    m_checkBoxButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_checkBoxButton, &QAbstractButton::clicked, this,
            [this] { didCheckBox(m_checkBoxButton); });

    m_gradeNameLabel->setObjectName(QStringLiteral("gradeNameLabel"));
    m_gradeNameLabel->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51); font-size: 15px;"));
    // The name and the arrow lie above the expand button; letting the mouse through keeps the
    // header tappable there.
    m_gradeNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_nextImage->setObjectName(QStringLiteral("nextImage"));
    m_nextImage->setAlignment(Qt::AlignCenter);
    m_nextImage->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_arrowAnimation.setDuration(kTurnMs);
    m_arrowAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_arrowAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setArrowRotation(value.toReal()); });

    // The label has no picture until this first drawing.
    setArrowRotation(0);
    setTabOrder(m_checkBoxButton, m_openButton);
}

// The result has no parent, so the caller owns it until it is placed in a widget.
GradeAndClassSelectorHeadView*
GradeAndClassSelectorHeadView::seletorHeadViewWithTableView(TableView* tableView)
{
    Q_UNUSED(tableView);
    return new GradeAndClassSelectorHeadView;
}

// Updates only the name. A null status clears it and counts as unchecked and closed elsewhere.
void GradeAndClassSelectorHeadView::setStatus(std::shared_ptr<GradeGroupModel> status)
{
    m_status = std::move(status);
    m_gradeNameLabel->setText(m_status ? m_status->group_name() : QString());
}

// A delegate that is a QObject is tracked, and null is answered once it is destroyed. Any other
// delegate cannot be tracked and must be reset by its owner before it goes away.
GradeAndClassSelectorHeadViewDelegate* GradeAndClassSelectorHeadView::delegate() const
{
    if (m_delegateIsObject && !m_delegateObject) {
        return nullptr;
    }
    return m_delegate;
}

void GradeAndClassSelectorHeadView::setDelegate(GradeAndClassSelectorHeadViewDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

bool GradeAndClassSelectorHeadView::isArrowAnimating() const
{
    return m_arrowAnimation.state() == QAbstractAnimation::Running;
}

// Stops a running turn first, so its next value cannot overwrite the angle set here.
void GradeAndClassSelectorHeadView::didMoveToSuperview()
{
    const bool check = m_status && m_status->isCheck();
    const bool open = m_status && m_status->isOpen();
    m_checkBoxButton->setSelected(check);
    m_arrowAnimation.stop();
    // A header that replaces a tapped one starts at the opposite angle and turns to the model's
    // state: for a group just opened, from 0 to 90. The mark is cleared, so the next move to a
    // parent shows the final angle at once.
    if (std::exchange(m_turning, false)) {
        setArrowRotation(open ? 0 : kOpenDegrees);
        turnArrowToStatus();
        return;
    }
    setArrowRotation(open ? kOpenDegrees : 0);
}

void GradeAndClassSelectorHeadView::didCheckBox(Button* button)
{
    auto* target = delegate();
    if (target && target->respondsToDidCheckBoxButton()) {
        target->gradeSeletorHeadView(this, m_section, button);
    }
}

void GradeAndClassSelectorHeadView::openGradeGroup(QObject* sender)
{
    Q_UNUSED(sender);
    auto* target = delegate();
    if (!target || !target->respondsToDidSectionView()) {
        return;
    }
    // Guards against deletion during the delegate call. That call comes before the turn because
    // the delegate may change the open state that turnArrowToStatus reads.
    QPointer<GradeAndClassSelectorHeadView> self(this);
    target->gradeSeletorHeadView(this, m_section);
    // The delegate may have reloaded the table and thrown this header away; the header the
    // table shows in its place turns its own arrow when the delegate marked it as turning.
    if (!self) {
        return;
    }
    turnArrowToStatus();
}

void GradeAndClassSelectorHeadView::turnArrowToStatus()
{
    const bool open = m_status && m_status->isOpen();
    m_arrowAnimation.stop();
    // Starting from the current angle avoids a jump when a turn is interrupted: closing at 45
    // degrees runs from 45 back to 0, again over the full duration.
    m_arrowAnimation.setStartValue(m_arrowRotation);
    m_arrowAnimation.setEndValue(open ? kOpenDegrees : 0.0);
    m_arrowAnimation.start();
}

void GradeAndClassSelectorHeadView::setArrowRotation(qreal degrees)
{
    // Each angle is drawn from the untouched m_arrow, so repeated turns do not add up blur.
    m_arrowRotation = degrees;
    // Rotated about the picture's centre, kept at the picture's own size.
    QPixmap turned(m_arrow.size());
    turned.fill(Qt::transparent);
    QPainter p(&turned);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(turned.width() / 2.0, turned.height() / 2.0);
    p.rotate(degrees);
    p.translate(-turned.width() / 2.0, -turned.height() / 2.0);
    p.drawPixmap(0, 0, m_arrow);
    // Painting must end before the pixmap is handed to the label.
    p.end();
    m_nextImage->setPixmap(turned);
}

bool GradeAndClassSelectorHeadView::event(QEvent* event)
{
    // At 375 x 44 the check box sits at (5, 2), the name spans x 50 to 335 and the arrow sits at
    // (340, 12). The name's width is held at 0 when the header is narrower than 90.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Polish) {
        const int w = width();
        const int h = height();
        m_openButton->setGeometry(0, 0, w, h);
        m_checkBoxButton->setGeometry(5, (h - 40) / 2, 40, 40);
        m_gradeNameLabel->setGeometry(50, 0, std::max(0, w - 50 - 40), h);
        m_nextImage->setGeometry(w - 35, (h - 20) / 2, 20, 20);
        // The expand button covers the whole header, so the check box must be on top to receive
        // its own taps.
        m_checkBoxButton->raise();
    }
    const bool handled = QWidget::event(event);
    // Runs after the base handling and only when there is a new parent; removal from a parent is
    // ignored.
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        didMoveToSuperview();
    }
    return handled;
}

void GradeAndClassSelectorHeadView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Theme::kSeparatorLight);
    // The separator takes the last pixel row, y = 43 at a height of 44.
    p.drawLine(0, height() - 1, width(), height() - 1);
}
