/*
 * Runs the comment bar: a text field that grows with its content and a send button beside it. Each
 * edit refits the field and reports the height the bar now needs, so the host can resize it. The
 * event filter on the field decides which keys send, leave or are refused, and when the editing
 * counts as over. Sending and the end of editing are passed to the host's callbacks.
 */
#include "growth/activity/ActivityInputBarView.h"

#include "growth/activity/ActivityArtwork.h"
#include "platform/Button.h"
#include "ui/FocusLoan.h"
#include "ui/PlaceholderTextView.h"
#include "ui/TextInputGuard.h"
#include "uicore/AlertPresenter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace
{
constexpr int kMaxTextHeight = 60;
}

ActivityInputBarView::ActivityInputBarView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_textView = new PlaceholderTextView(this);
    m_textView->setObjectName(QStringLiteral("inputTextView"));
    m_textView->setPlacehoder(QStringLiteral("来说点什么吧..."));
    QFont font = m_textView->font();
    font.setPixelSize(17);
    m_textView->setFont(font);
    m_textView->setAcceptRichText(false);
    m_textView->setStyleSheet(
        QStringLiteral("QTextEdit { border: 1px solid #d6d9dc; border-radius: 5px; }"));
    m_textView->installEventFilter(this);
    connect(m_textView, &QTextEdit::textChanged, this, [this] { textViewDidChange(); });

    m_buttonView = new Button(this);
    m_buttonView->setObjectName(QStringLiteral("sendButton"));
    m_buttonView->setTitle(QStringLiteral("发送"));
    m_buttonView->setTitleColor(Qt::white);
    m_buttonView->setAutoFillBackground(true);
    QPalette buttonPalette = m_buttonView->palette();
    buttonPalette.setColor(QPalette::Window, ActivityArtwork::accent());
    buttonPalette.setColor(QPalette::Button, ActivityArtwork::accent());
    m_buttonView->setPalette(buttonPalette);
    connect(m_buttonView, &QAbstractButton::clicked, this, [this] { sendButtonText(); });
    // Called by hand to give the field its width before fitTextView() measures how the text wraps.
    // The handler ignores its argument, so null will do.
    resizeEvent(nullptr);
    fitTextView();
}

// Answers at once as well as after later edits, so the host has a height before anything is typed.
// The sum is the field plus 10 above and 10 below: a field of 36 reports 56.
void ActivityInputBarView::returnHeight(HeightBlock block)
{
    m_block = std::move(block);
    if (m_block) {
        m_block(m_textView->y() + m_textView->height() + 10);
    }
}

void ActivityInputBarView::resizeEvent(QResizeEvent*)
{
    const int w = width();
    m_textView->setGeometry(10, 10, w - 90, m_textHeight);
    m_buttonView->setGeometry(w - 65, 10, 50, 32);
}

void ActivityInputBarView::becomeShowResponseFirst()
{
    m_textView->setFocus(Qt::OtherFocusReason);
}

void ActivityInputBarView::registerShowResponsFirst()
{
    m_textView->clearFocus();
}

// Shared by the button and the Return key. The text goes out as it stands, even when empty, and is
// not cleared here: the block also receives the field and can do that itself.
void ActivityInputBarView::sendButtonText()
{
    if (m_sendBlock) {
        m_sendBlock(m_textView, m_textView->text());
    }
}

bool ActivityInputBarView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textView) {
        // The closed bar takes neither the focus nor a key: it holds nothing it does not show.
        if (!isVisible()) {
            if (event->type() == QEvent::FocusIn) {
                m_textView->clearFocus();
            }
            if (event->type() == QEvent::KeyPress) {
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Return sends and is swallowed; with Shift held it goes on to the field as a line
            // break.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & Qt::ShiftModifier)) {
                sendButtonText();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                registerShowResponsFirst();
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            // Another window or an alert (an empty comment's) hands the focus back when it
            // goes: the editing goes on, and the bar stays up.
            const QWidget* now = QApplication::focusWidget();
            // Focus moving to a child of the bar, such as the send button, does not end the
            // editing. The event itself is not swallowed, so the field still handles its loss of
            // focus.
            if (!FocusLoan::isLoan(static_cast<QFocusEvent*>(event)) &&
                !(now && isAncestorOf(now)) && m_editingEnded) {
                m_editingEnded();
            }
        }
        if (const auto inserted = TextInputGuard::insertedText(m_textView, event)) {
            if (!TextInputGuard::allowsInput(*inserted)) {
                // The bar adds its own word to the guard's.
                AlertPresenter::shareInstance().showMessage(QStringLiteral("暂不支持表情"));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ActivityInputBarView::fitTextView()
{
    const qreal docHeight = m_textView->document()->size().height();
    // Only the text is capped, and the border is added afterwards. With 14 points of border and
    // insets, a document of 21.2 gives 22 and a field of 36, while one of 90 is cut to 60 and
    // gives 74; longer text scrolls inside the field.
    const int h = std::min(kMaxTextHeight, int(std::ceil(docHeight)));
    // The text sits inside the box's border and insets, which take more than the 10 points
    // the bar leaves around it: the box holds them too, or a line is cut at the bottom.
    m_textHeight = std::max(h + 10, h + m_textView->verticalChrome());
    m_textView->setGeometry(10, 10, width() - 90, m_textHeight);
}

// The field is refitted first, since the height reported next is read from its new geometry.
void ActivityInputBarView::textViewDidChange()
{
    fitTextView();
    if (m_block) {
        m_block(m_textView->y() + m_textView->height() + 10);
    }
}
