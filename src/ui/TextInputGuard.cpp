/*
 * Helps a text field judge an edit before it happens: what an event would insert, which range that
 * would replace, and whether the text may go in. Key presses, pastes and input method commits are
 * all reduced to a plain string, so one check can serve them all. Text with emoji is refused with
 * a message on screen.
 */
#include "ui/TextInputGuard.h"

#include "common/Tools.h"
#include "uicore/AlertPresenter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>

std::optional<QString> TextInputGuard::insertedText(const QWidget* input, const QEvent* event)
{
    Q_UNUSED(input)
    if (event->type() == QEvent::InputMethod) {
        const auto* im = static_cast<const QInputMethodEvent*>(event);
        // Text still being composed is not inserted yet; only the commit string counts.
        if (!im->commitString().isEmpty()) {
            return im->commitString();
        }
        return std::nullopt;
    }
    if (event->type() != QEvent::KeyPress) {
        return std::nullopt;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Has to come before the Control test below, which would otherwise turn Ctrl+V away as a mere
    // shortcut.
    if (key->matches(QKeySequence::Paste)) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QString text = clipboard ? clipboard->text() : QString();
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    }
    const QString text = key->text();
    // Judged by code point: an emoji arrives as a surrogate pair, not printable on its own.
    if (text.isEmpty() || !QChar::isPrint(text.toUcs4().value(0)) ||
        (key->modifiers() & Qt::ControlModifier)) {
        return std::nullopt;
    }
    return text;
}

void TextInputGuard::replacedRange(const QWidget* input, int* location, int* length)
{
    int from = 0;
    int count = 0;
    if (const auto* line = qobject_cast<const QLineEdit*>(input)) {
        // QLineEdit::selectionStart() is -1 without a selection, so the cursor position is used
        // then. With "ell" selected in "hello" the result is location 1, length 3.
        if (line->hasSelectedText()) {
            from = line->selectionStart();
            count = int(line->selectedText().size());
        } else {
            from = line->cursorPosition();
        }
    } else if (const auto* text = qobject_cast<const QTextEdit*>(input)) {
        const QTextCursor cursor = text->textCursor();
        // Without a selection both ends equal the cursor position, which gives length 0.
        from = cursor.selectionStart();
        count = cursor.selectionEnd() - cursor.selectionStart();
    }
    // Either pointer may be null when the caller wants just the other value. An input of another
    // type gives 0 and 0.
    if (location) {
        *location = from;
    }
    if (length) {
        *length = count;
    }
}

bool TextInputGuard::containsEmoji(const QString& text)
{
    // Compared as whole code points, since the ranges above 0xFFFF can't be matched by single
    // QChars: U+1F600 is two of them in a QString but one value here. One match is enough.
    for (const char32_t c : text.toUcs4()) {
        const bool emoji = (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) ||
                           (c >= 0x2B05 && c <= 0x2B55) || c == 0xFE0F || c == 0x20E3 ||
                           (c >= 0xE0020 && c <= 0xE007F);
        if (emoji) {
            return true;
        }
    }
    return false;
}

bool TextInputGuard::allowsInput(const QString& text)
{
    // Desktop keyboards have no emoji keyboard to switch to; emoji arrive as characters
    // (an emoji picker, a paste), so those are refused the same way.
    if (containsEmoji(text)) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("暂不支持表情输入"));
        return false;
    }
    return Tools::stringContainsEmoji(text);
}
