/*
 * Takes a comment or reply and hands it to a delegate when the button is clicked. The contents are
 * built once, when the bar has a parent, from the size it has at that moment. From then on a text
 * change first adjusts the bar's height and then the placeholder, while text about to be inserted
 * passes a filter before the text view gets it. Putting the bar away cuts the text signal and the
 * delegate and schedules deletion, so a bar put away that way cannot be reused.
 */
#include "ui/CommentBarView.h"

#include "ui/TextInputGuard.h"
#include "ui/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTextDocument>
#include <QtMath>

namespace
{
const QString kDefaultPlaceHolder = QStringLiteral("请输入内容...");
const QString kNewCommentPlaceHolder = QStringLiteral("输入你想说的...");
constexpr int kMaxGrowHeight = 80;
} // namespace

CommentBarView::CommentBarView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GGView_keyboard"));
    // The frame has to be set before the contents are built, because build() lays them out from
    // width() and height().
    setGeometry(frame);
    if (parent != nullptr) {
        // A parent passed to the base constructor is attached before this class's event() can be
        // reached, so the build is started by hand here.
        willMoveToSuperview(parent);
    }
}

CommentBarView::~CommentBarView() = default;

QString CommentBarView::shownPlaceHolder(const QString& placeHolder)
{
    // Only a null text falls back to the default; an empty but non-null one is shown as empty.
    if (placeHolder.isNull()) {
        return kDefaultPlaceHolder;
    }
    QString shown = placeHolder;
    return shown.remove(QLatin1String(kReplyMarker));
}

void CommentBarView::willMoveToSuperview(QWidget* superview)
{
    // A later change of parent must not create a second set of children.
    if (superview == nullptr || m_built) {
        return;
    }
    build();
}

void CommentBarView::build()
{
    m_built = true;
    const int w = width();
    const int h = height();

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Theme::kBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("textView"));
    // The 90 is the left margin 10, the gap 10, the button 60 and the right margin 10. A bar 320
    // wide gets a text area 230 wide and the button at x 250.
    text->setGeometry(10, 5, w - 90, h - 10);
    QFont font = text->font();
    font.setPixelSize(15);
    text->setFont(font);
    text->setAcceptRichText(false);
    // A one-line bar has no room for a scroll bar with arrows, and past its greatest height
    // the text still scrolls under the caret and the wheel, as a phone's text view does.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setStyleSheet(QStringLiteral(
        "QTextEdit { border: 1px solid lightgray; border-radius: 5px; background: white; }"));
    text->installEventFilter(this);
    m_textView = text;
    // This keeps the bar's own starting height, not the text view's; textDidChanged() never
    // shrinks the bar below it.
    m_textView_H = h;

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("placeHolderLabel"));
    label->setGeometry(15, 8, text->width(), 20);
    label->setFont(font);
    QPalette labelPal = label->palette();
    labelPal.setColor(QPalette::WindowText, Qt::lightGray);
    label->setPalette(labelPal);
    label->setForegroundRole(QPalette::WindowText); // not the text area's Text colour
    // The label lies over the text area, so clicks have to fall through it to place the caret.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setText(shownPlaceHolder(m_hasPlaceHolder ? m_placeHolder : QString()));
    m_placeHolderLabel = label;

    auto* button = new Button(this);
    button->setObjectName(QStringLiteral("sendButton"));
    // QRect::right() is the last column inside the rectangle, so 1 is added before the gap of 10.
    button->setGeometry(text->geometry().right() + 1 + 10, 5, 60, h - 10);
    button->setTitle(QStringLiteral("完成"));
    button->setTitleColor(Qt::white);
    QPixmap background(button->size());
    background.fill(Qt::transparent);
    {
        QPainter p(&background);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(47, 186, 204));
        p.drawRoundedRect(QRectF(background.rect()), 5, 5);
    }
    button->setBackgroundImage(background);
    connect(button, &Button::clicked, this, &CommentBarView::pressButton);
    m_button = button;

    connect(text, &QTextEdit::textChanged, this, [this] {
        textDidChanged();
        textViewDidChange();
    });
    m_observing = true;
}

void CommentBarView::setPlaceHolder(const QString& placeHolder)
{
    m_placeHolder = placeHolder;
    // Null means that no placeholder was given. The flag also decides in pressButton() whether the
    // text is sent with a prefix.
    m_hasPlaceHolder = !placeHolder.isNull();
    // A bar reopened over text it still holds must not lay the placeholder over that text.
    if (m_placeHolderLabel && (!m_textView || m_textView->toPlainText().isEmpty())) {
        m_placeHolderLabel->setText(shownPlaceHolder(placeHolder));
    }
}

void CommentBarView::textViewDidChange()
{
    if (!m_placeHolderLabel || !m_textView) {
        return;
    }
    if (m_textView->toPlainText().isEmpty()) {
        m_placeHolderLabel->setText(shownPlaceHolder(m_hasPlaceHolder ? m_placeHolder : QString()));
    } else {
        m_placeHolderLabel->setText(QString());
    }
}

int CommentBarView::contentHeight() const
{
    if (!m_textView) {
        return 0;
    }
    QTextDocument* doc = m_textView->document();
    // The document must wrap at the visible width before it is measured, or the height would not
    // match the lines on screen.
    doc->setTextWidth(m_textView->viewport()->width());
    return qCeil(doc->documentLayout()->documentSize().height());
}

void CommentBarView::textDidChanged()
{
    if (!m_observing || !m_textView) {
        return;
    }
    const int c = contentHeight();
    if (c > kMaxGrowHeight) {
        return; // from here on the text scrolls inside the bar
    }
    // The first measurement after building or a reset is only the baseline that later changes are
    // compared with.
    if (m_H == 0) {
        m_H = c;
        return;
    }
    if (c == m_H) {
        return;
    }
    // The bar changes by the difference in content height. With a starting height of 50, going
    // from 26 to 44 makes it 68 and moves its top up by 18; going back to 26 returns it to 50.
    const int newHeight = qMax(m_textView_H, height() + (c - m_H));
    const int growth = newHeight - height();
    // The bar keeps its bottom edge on the keyboard.
    setGeometry(x(), y() - growth, width(), newHeight);
    m_H = c;
    // Typing a new line can scroll the text before the bar has grown, so the view is put back to
    // its first line.
    if (QScrollBar* bar = m_textView->verticalScrollBar()) {
        bar->setValue(bar->minimum());
    }
}

void CommentBarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resizes can arrive before build() has made the children.
    if (!m_built || !m_textView || !m_button) {
        return;
    }
    m_textView->setGeometry(10, 5, width() - 90, height() - 10);
    // The button keeps its distance to the bar's bottom.
    m_button->move(m_textView->geometry().right() + 1 + 10, height() - 5 - m_button->height());
}

bool CommentBarView::textView(QTextEdit* textView, int location, int length, const QString& text)
{
    // The decision rests on the inserted text alone; the range is accepted but plays no part.
    Q_UNUSED(textView)
    Q_UNUSED(location)
    Q_UNUSED(length)
    return TextInputGuard::allowsInput(text);
}

bool CommentBarView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textView) {
        if (const auto text = TextInputGuard::insertedText(m_textView, event)) {
            int location = 0;
            int length = 0;
            TextInputGuard::replacedRange(m_textView, &location, &length);
            if (!textView(m_textView, location, length, *text)) {
                // Returning true swallows the event, so refused text never reaches the text view.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CommentBarView::event(QEvent* event)
{
    // Qt sends ParentChange after the new parent is in place, so parentWidget() is already the new
    // one. This is how a bar created without a parent gets its contents.
    if (event->type() == QEvent::ParentChange && parentWidget() != nullptr) {
        willMoveToSuperview(parentWidget());
    }
    return QWidget::event(event);
}

void CommentBarView::pressButton()
{
    if (m_delegate == nullptr || !m_delegate->implementsTextViewText() || !m_textView) {
        return;
    }
    const QString typed = m_textView->toPlainText();
    // Without a placeholder, or with one of the two general prompts, the text goes out as typed.
    // Any other placeholder is treated as a reply and becomes a prefix.
    if (!m_hasPlaceHolder || m_placeHolder == kDefaultPlaceHolder ||
        m_placeHolder == kNewCommentPlaceHolder) {
        m_delegate->commentBarText(this, typed);
        return;
    }
    // The unstripped placeholder is used, so the marker stays in: "1234123Ann: " with "hi" typed
    // is sent as "1234123Ann：hi".
    QString head = m_placeHolder;
    head.remove(QStringLiteral(": "));
    // Both values go into one arg() call, so a "%1" or "%2" typed by the user is not taken for a
    // place to fill.
    m_delegate->commentBarText(this,
                               QStringLiteral("%1%2").arg(head + QStringLiteral("："), typed));
}

void CommentBarView::removeFromSuperview()
{
    m_H = 0;
    if (m_observing && m_textView) {
        disconnect(m_textView, &QTextEdit::textChanged, this, nullptr);
    }
    m_observing = false;
    m_putAway = true;
    // With the delegate cleared, a click that still arrives before the deletion does nothing.
    m_delegate = nullptr;
    // The bar vanishes at once, while deleteLater() waits for the event loop. That lets this be
    // called from the delegate while the button's click is still being handled.
    hide();
    // Nothing else holds a bar that left its window.
    deleteLater();
}
