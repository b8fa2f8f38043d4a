/*
 * Acts as delegate for the line and text edits registered with it and lifts the form so that they
 * stay above the keyboard. Registering an input marks it and installs this screen as its event
 * filter; filterTextInput then turns focus and typing events into the delegate methods. Those that
 * begin editing remember the input, keyboardWillShow aligns the remembered ones, and
 * keyboardWillHide brings the form back. m_index_first ties the two together: 0 while the form is
 * at rest, 1 once an item has made it move.
 */
#include "ui/FormScreen.h"

#include "platform/Dispatch.h"
#include "platform/KeyboardMonitor.h"
#include "ui/TextInputGuard.h"
#include "ui/ViewMotion.h"

#include <QEvent>
#include <QPointer>

namespace
{
constexpr int kFieldMargin = 45;
constexpr int kRegisteredViewMargin = 40;

// The widget is known to this screen as a delegated input or a tap target.
const char* const kTextFieldDelegate = "gg_textFieldDelegate";
const char* const kTextViewDelegate = "gg_textViewDelegate";

// Takes the focus away once the focus event is over: the delegate refused the editing.
void clearFocusLater(QWidget* input)
{
    // The input may be destroyed before the queued call runs.
    QPointer<QWidget> guard(input);
    dispatchMain([guard] {
        if (guard) {
            guard->clearFocus();
        }
    });
}

// Whether the delegate (allows: location, length, text) refuses the text the event would put
// into the input; the event is then swallowed.
template <class Allows>
bool refusesInsertion(const QWidget* input, const QEvent* event, Allows allows)
{
    // No value means the event would insert nothing, so it passes without asking the delegate.
    const auto text = TextInputGuard::insertedText(input, event);
    if (!text) {
        return false;
    }
    int location = 0;
    int length = 0;
    TextInputGuard::replacedRange(input, &location, &length);
    return !allows(location, length, *text);
}
} // namespace

QWidget* FormScreen::endEditingIn(QWidget* root)
{
    if (root == nullptr) {
        return nullptr;
    }
    QWidget* focus = root->focusWidget();
    // The remembered focus widget is cleared only if it is root itself or lies inside it. It is
    // returned either way, and is null when there is none.
    if (focus != nullptr && (focus == root || root->isAncestorOf(focus))) {
        focus->clearFocus();
    }
    return focus;
}

void FormScreen::setDelegateOfTextField(QLineEdit* field)
{
    // The mark also keeps a second registration from connecting the signal twice.
    if (field == nullptr || field->property(kTextFieldDelegate).toBool()) {
        return;
    }
    field->setProperty(kTextFieldDelegate, true);
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this,
            [this, field] { textFieldShouldReturn(field); });
}

void FormScreen::setDelegateOfTextView(QTextEdit* view)
{
    if (view == nullptr || view->property(kTextViewDelegate).toBool()) {
        return;
    }
    view->setProperty(kTextViewDelegate, true);
    view->installEventFilter(this);
    connect(view, &QTextEdit::textChanged, this, [this, view] { textViewDidChange(view); });
}

// No value means the object is not a registered input and the caller must handle the event itself.
// True swallows the event; otherwise the result is the base class's, or false for a field refused
// at focus-in.
std::optional<bool> FormScreen::filterTextInput(QObject* watched, QEvent* event)
{
    if (auto* field = qobject_cast<QLineEdit*>(watched);
        field != nullptr && field->property(kTextFieldDelegate).toBool()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!textFieldShouldBeginEditing(field)) {
                clearFocusLater(field);
                // The field still receives this focus event and loses the focus afterwards; the
                // did-begin method is skipped.
                return false;
            }
            textFieldDidBeginEditing(field);
            break;
        case QEvent::FocusOut:
            // The answer is not used: the focus has already gone, so editing ends whatever the
            // method returns.
            textFieldShouldEndEditing(field);
            textFieldDidEndEditing(field);
            break;
        default:
            if (refusesInsertion(field, event, [&](int location, int length, const QString& text) {
                    return textField(field, location, length, text);
                })) {
                return true;
            }
        }
        return BaseScreen::eventFilter(watched, event);
    }
    if (auto* view = qobject_cast<QTextEdit*>(watched);
        view != nullptr && view->property(kTextViewDelegate).toBool()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!textViewShouldBeginEditing(view)) {
                clearFocusLater(view);
            }
            break;
        case QEvent::FocusOut:
            textViewShouldEndEditing(view);
            textViewDidEndEditing(view);
            break;
        default:
            if (refusesInsertion(view, event, [&](int location, int length, const QString& text) {
                    return textView(view, location, length, text);
                })) {
                return true;
            }
        }
        return BaseScreen::eventFilter(watched, event);
    }
    return std::nullopt;
}

// ---- text field and text view delegate ----

bool FormScreen::textFieldShouldBeginEditing(QLineEdit* textField)
{
    m_tempTextField = textField;
    return true;
}

void FormScreen::textFieldDidBeginEditing(QLineEdit* textField)
{
    if (m_keyboardType != 2) {
        return;
    }
    // In comment-bar mode a field only opens the bar; the bar takes the keyboard.
    textField->clearFocus();
    showCommentBar();
}

bool FormScreen::textFieldShouldReturn(QLineEdit* textField)
{
    Q_UNUSED(textField)
    if (m_tempTextField) {
        m_tempTextField->clearFocus();
    }
    return true;
}

bool FormScreen::textField(QLineEdit*, int, int, const QString& string)
{
    return TextInputGuard::allowsInput(string);
}

bool FormScreen::textViewShouldBeginEditing(QTextEdit* textView)
{
    m_tempTextView = textView;
    return true;
}

bool FormScreen::textView(QTextEdit*, int, int, const QString& text)
{
    return TextInputGuard::allowsInput(text);
}

void FormScreen::scrollViewWillBeginDragging(QAbstractScrollArea*)
{
    endAllEditing();
}

void FormScreen::TapsAction(QObject*)
{
    endAllEditing();
}

void FormScreen::endAllEditing()
{
    endEditing(true);
    // Reaches an input elsewhere in the same window, outside this screen's own widgets.
    endEditingIn(window());
}

void FormScreen::didEndEditing()
{
    endEditing(true);
}

void FormScreen::view_keyboard_zhedang(QWidget* view, std::function<void()> completion)
{
    Q_UNUSED(completion)
    m_sign_view_zhedang = view;
}

// ---- keyboard ----

void FormScreen::moveViewCenter(QPointF center, double duration)
{
    ViewMotion::moveCenter(this, center, qRound(duration * 1000));
}

void FormScreen::alignItem(QWidget* item, int margin, int keyboardHeight, int screenHeight,
                           double duration)
{
    QWidget* win = hostWindow();
    // A remembered input or registered view may since have left this window; its place says
    // nothing about this screen then.
    if (item == nullptr || item->parentWidget() == nullptr || !win->isAncestorOf(item)) {
        return;
    }
    // Measured where the view will be once its running move ends, so the items are
    // examined one after the other from where the previous one left the view.
    const QPointF target = ViewMotion::targetCenterOf(this);
    qreal y = item->parentWidget()->mapTo(win, item->geometry().topLeft()).y();
    // Only an item inside this screen travels with it, so only its position is corrected by the
    // part of the running move still to come.
    if (isAncestorOf(item)) {
        y += target.y() - ViewMotion::centerOf(this).y();
    }
    const qreal h = item->height();
    // The lowest top edge at which the item still clears the keyboard: screen 667, keyboard 258
    // and item 40 high give 369.
    const qreal room = screenHeight - keyboardHeight - h;
    // Less than 40 pixels between item and keyboard starts a move. Once one item has moved the
    // form, the following items are aligned as well, even those with enough room.
    if (room < y + 40) {
        m_index_first = 1;
    } else if (m_index_first != 1) {
        return;
    }
    // Leaves exactly margin pixels above the keyboard. With room 369, y 500 and margin 45 the form
    // rises by 176, so the item's top lands at 324 and its bottom at 364, 45 above the keyboard's
    // edge at 409.
    moveViewCenter(QPointF(target.x(), target.y() - ((y - room) + margin)), duration);
}

void FormScreen::keyboardWillShow(const Notification& notification)
{
    if (!isViewLoaded() || !isVisible()) {
        return;
    }
    const QRect frame =
        notification.userInfo.value(KeyboardMonitor::frameEndUserInfoKey()).toRect();
    const int k = frame.height();
    const int s = screenHeight();
    const double d =
        notification.userInfo.value(KeyboardMonitor::animationDurationUserInfoKey()).toDouble();
    // Taken only at rest: if the keyboard shows again with another height while the form is
    // lifted, the lifted place must not become the one it returns to.
    if (m_index_first == 0) {
        // At rest the view sits where the layout put it; that is where it returns.
        m_signViewCenter = ViewMotion::targetCenterOf(this);
    }
    if (m_textView_keyboard && !m_textView_keyboard->isPutAway()) {
        moveBar(m_textView_keyboard, s - k - m_textView_keyboard->height(), d);
    }
    // The order matters: each call starts from the target the previous one set, so the last item
    // that is aligned decides where the form ends up.
    alignItem(m_tempTextField, kFieldMargin, k, s, d);
    alignItem(m_tempTextView, kFieldMargin, k, s, d);
    alignItem(m_sign_view_zhedang, kRegisteredViewMargin, k, s, d);
}

void FormScreen::keyboardWillHide(const Notification& notification)
{
    // Visibility is not required here, unlike on showing, so a screen hidden while the keyboard
    // was up still returns to its place.
    if (!isViewLoaded()) {
        return;
    }
    const double d =
        notification.userInfo.value(KeyboardMonitor::animationDurationUserInfoKey()).toDouble();
    if (m_index_first != 0) {
        moveViewCenter(m_signViewCenter, d);
    }
    // Reset before the callback runs, so the next showing records the resting place afresh.
    m_index_first = 0;
    // Called whether or not the form had been moved.
    if (m_keyboard_hide_) {
        m_keyboard_hide_(m_signViewCenter, d);
    }
    if (m_textView_keyboard && !m_textView_keyboard->isPutAway()) {
        // Puts the bar back on the bottom edge of the screen.
        moveBar(m_textView_keyboard, screenHeight() - m_textView_keyboard->height(), d);
    }
}
