/*
 * Shows a hint over an empty plain-text editor, using a child label placed at the same insets as
 * the viewport so that hint and typed text share one origin. A change of hint, font or view size
 * leads to layoutSubviews, which measures the label again, while textDidChange alone decides
 * whether it is visible. The setters use the label unchecked, so the constructor runs
 * awakeFromNib, which creates it, before anything else can call them.
 */
#include "ui/PlaceholderTextView.h"

#include "common/TimeTexts.h"

#include <QResizeEvent>
#include <QtMath>
#include <limits>

namespace
{
constexpr int kLabelX = 5;
constexpr int kLabelY = 8;
} // namespace

PlaceholderTextView::PlaceholderTextView(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    // Text starts where the placeholder does, so typing replaces it in place.
    document()->setDocumentMargin(0);
    setViewportMargins(kLabelX, kLabelY, kLabelX, kLabelY);
    awakeFromNib();
    connect(this, &QTextEdit::textChanged, this, &PlaceholderTextView::textDidChange);
}

void PlaceholderTextView::awakeFromNib()
{
    setStyleSheet(QStringLiteral("PlaceholderTextView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    // A repeated call keeps the existing label, but the colour and font below are set again and
    // replace what a caller chose.
    if (!m_placehoderLabel) {
        // On the view itself, above the viewport, so it sits at the view's own coordinates.
        m_placehoderLabel = new QLabel(this);
        m_placehoderLabel->setObjectName(QStringLiteral("placehoderLabel"));
        m_placehoderLabel->setWordWrap(true);
        m_placehoderLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Clicks over the hint reach the viewport beneath and still place the cursor.
        m_placehoderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_placehoderLabel->setAttribute(Qt::WA_TranslucentBackground);
        m_placehoderLabel->setContentsMargins(0, 0, 0, 0);
        m_placehoderLabel->setIndent(0);
        m_placehoderLabel->setMargin(0);
        // Over a text area a label would draw in the area's Text colour, which is the typed
        // text's; the placeholder keeps its own.
        m_placehoderLabel->setForegroundRole(QPalette::WindowText);
    }
    m_placehoderColor = QColor(Qt::lightGray);
    applyPlacehoderColor();
    QFont f = QTextEdit::font();
    f.setPixelSize(14);
    setFont(f);
    textDidChange();
}

void PlaceholderTextView::setPlacehoder(const QString& placehoder)
{
    m_placehoder = placehoder;
    m_placehoderLabel->setText(placehoder);
    layoutSubviews();
}

void PlaceholderTextView::setPlacehoderColor(const QColor& color)
{
    m_placehoderColor = color;
    applyPlacehoderColor();
}

void PlaceholderTextView::applyPlacehoderColor()
{
    QPalette pal = m_placehoderLabel->palette();
    pal.setColor(QPalette::WindowText, m_placehoderColor);
    m_placehoderLabel->setPalette(pal);
}

void PlaceholderTextView::setFont(const QFont& font)
{
    QTextEdit::setFont(font);
    document()->setDefaultFont(font);
    m_placehoderLabel->setFont(font);
    layoutSubviews();
}

void PlaceholderTextView::setText(const QString& text)
{
    setPlainText(text);
    // Called directly so that the hint is right even while the editor's signals are blocked.
    textDidChange();
}

void PlaceholderTextView::textDidChange()
{
    // Spaces or a lone line break count as text and hide the hint.
    m_placehoderLabel->setVisible(toPlainText().isEmpty());
}

void PlaceholderTextView::layoutSubviews()
{
    // A view 200 wide leaves 190 for the label; one narrower than 10 gives 0 rather than a
    // negative width.
    const int width = std::max(0, this->width() - 2 * kLabelX);
    int height = 0;
    if (!m_placehoder.isEmpty()) {
        const QSizeF needed = sizeWithFont(m_placehoder, m_placehoderLabel->font(),
                                           QSizeF(width, std::numeric_limits<int>::max() / 2.0));
        // Rounded up, so a measured 33.2 becomes 34 and the last line is not cut.
        height = qCeil(needed.height());
    }
    m_placehoderLabel->setGeometry(kLabelX, kLabelY, width, height);
    m_placehoderLabel->raise();
}

void PlaceholderTextView::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    layoutSubviews();
}
