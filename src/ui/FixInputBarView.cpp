/*
 * Paints a white strip with a rounded grey field and turns input on it into two callbacks. A left
 * release inside the bar, or Return, Enter or Space while it has the focus, runs the pop block; a
 * click on the heart runs the button block with kind 1. The label only displays: setDraft stores
 * the text and showDraft chooses between prompt and shortened draft. With an empty block the same
 * input is still taken but has no effect.
 */
#include "ui/FixInputBarView.h"

#include "platform/ImageNamed.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace
{
constexpr int kBarWidth = 375;
constexpr int kBarHeight = 50;
const QString kPrompt = QStringLiteral("写评论...");
const QString kPromptStyle = QStringLiteral("color: rgb(153, 153, 153); font-size: 14px;");
const QString kDraftStyle = QStringLiteral("color: rgb(86, 86, 86); font-size: 14px;");

// Two mirrored curves run from the bottom tip up to the notch and back. For the 20 x 19 rectangle
// at (2, 3) used below, the tip lies at (12, 20.1) and the notch at (12, 8.32).
QPainterPath heartPath(const QRectF& r)
{
    QPainterPath path;
    const qreal w = r.width();
    const qreal h = r.height();
    path.moveTo(r.left() + w / 2, r.top() + h * 0.9);
    path.cubicTo(r.left() - w * 0.1, r.top() + h * 0.45, r.left() + w * 0.15, r.top() - h * 0.05,
                 r.left() + w / 2, r.top() + h * 0.28);
    path.cubicTo(r.right() - w * 0.15, r.top() - h * 0.05, r.right() + w * 0.1, r.top() + h * 0.45,
                 r.left() + w / 2, r.top() + h * 0.9);
    return path;
}

QPixmap heart(bool filled)
{
    const QPixmap named =
        imageNamed(filled ? QStringLiteral("love_selected") : QStringLiteral("love_normal"));
    if (!named.isNull()) {
        return named;
    }
    QPixmap pixmap(24, 24);
    // A new pixmap holds undefined pixels, so it must be cleared before the heart is painted on
    // it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(240, 80, 80);
    p.setPen(QPen(filled ? red : QColor(150, 150, 150), 1.6));
    p.setBrush(filled ? QBrush(red) : QBrush(Qt::NoBrush));
    p.drawPath(heartPath(QRectF(2, 3, 20, 19)));
    return pixmap;
}
} // namespace

FixInputBarView::FixInputBarView(QWidget* parent)
    : QWidget(parent), m_textLabel(new QLabel(this)), m_loveButton(new Button(this))
{
    setObjectName(QStringLiteral("FixInputBarView"));
    resize(kBarWidth, kBarHeight);
    // Lets the bar take the focus by click or Tab; without it keyPressEvent would get no keys.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    // A draft is the user's own text: never read as markup.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setText(kPrompt);
    m_textLabel->setStyleSheet(kPromptStyle);
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label spans x 25 to 315, ending 10 pixels before the heart button at 325. Its width of
    // 290 is also the limit showDraft cuts the draft to.
    m_textLabel->setGeometry(25, 10, kBarWidth - 25 - 60, kBarHeight - 20);

    m_loveButton->setObjectName(QStringLiteral("loveButton"));
    m_loveButton->setImage(heart(false));
    // The filled heart belongs to the selected state. loveBtn does not switch that state itself;
    // it hands the button to the block.
    m_loveButton->setImage(heart(true), Button::ControlState::Selected);
    m_loveButton->setGeometry(kBarWidth - 50, 5, 40, 40);
    m_loveButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_loveButton, &QAbstractButton::clicked, this, [this] { loveBtn(m_loveButton); });

    awakeFromNib();
}

FixInputBarView* FixInputBarView::init(QWidget* parent)
{
    return new FixInputBarView(parent);
}

FixInputBarView* FixInputBarView::initWithFrame(const QRect& frame, QWidget* parent)
{
    Q_UNUSED(frame);
    return init(parent);
}

void FixInputBarView::awakeFromNib()
{
    // The whole bar answers taps through mouseReleaseEvent; nothing to attach here.
}

void FixInputBarView::setDraft(const QString& draft)
{
    if (draft == m_draft) {
        return;
    }
    m_draft = draft;
    showDraft();
}

void FixInputBarView::showDraft()
{
    // A text of blanks alone sends nothing either: the prompt stands for it.
    if (m_draft.trimmed().isEmpty()) {
        m_textLabel->setStyleSheet(kPromptStyle);
        m_textLabel->setText(kPrompt);
        return;
    }
    m_textLabel->setStyleSheet(kDraftStyle);
    // The style's 14px font may not be in force until the label is polished; measuring earlier
    // could cut the text by another font's widths.
    m_textLabel->ensurePolished();
    // One line: its start, cut with an ellipsis where the field ends.
    const QString line = m_draft.simplified();
    m_textLabel->setText(
        m_textLabel->fontMetrics().elidedText(line, Qt::ElideRight, m_textLabel->width()));
}

void FixInputBarView::didClickTL()
{
    if (m_popBlock) {
        m_popBlock();
    }
}

void FixInputBarView::loveBtn(Button* button)
{
    if (m_buttonBlock) {
        m_buttonBlock(1, button);
    }
}

void FixInputBarView::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt delivers the release to the widget that took the press even when the pointer has left it,
    // so dragging off the bar before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        didClickTL();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void FixInputBarView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        didClickTL();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FixInputBarView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(221, 221, 221));
    p.drawLine(0, 0, width(), 0);
    // The rounded field the prompt sits in.
    p.setBrush(QColor(245, 245, 245));
    // At width 375 the field is 303 wide and ends at x 315, which leaves the right-hand 60 pixels
    // to the heart.
    p.drawRoundedRect(QRectF(12, 8, width() - 12 - 60, height() - 16), 4, 4);
}
