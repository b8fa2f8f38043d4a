#pragma once
// The comment input of an activity's detail: a text view that grows with its text up to
// about three lines and a send button. Emoji input is refused; the Return key sends instead of
// breaking the line, Escape ends the editing. The bar sends nothing itself: it hands the text to
// its owner, and tells it when the editing has ended. Hidden, it takes neither the focus nor a
// key: nothing goes into it that the user cannot see.
#include <QWidget>
#include <functional>

class Button;
class PlaceholderTextView;

class ActivityInputBarView : public QWidget
{
    Q_OBJECT
public:
    using SendBlock = std::function<void(PlaceholderTextView* textView, const QString& text)>;
    using HeightBlock = std::function<void(qreal height)>;

    explicit ActivityInputBarView(const QRect& frame, QWidget* parent = nullptr);

    void retuenSendString(SendBlock block) { m_sendBlock = std::move(block); }
    // The block hears the bar's height at once, and again whenever the text changes it.
    void returnHeight(HeightBlock block);
    void returnButtonType(std::function<void(int)> block) { m_buttonBlock = std::move(block); }
    // Called when the text view loses the cursor to anything outside the bar (a tap elsewhere,
    // Escape, another screen); not when it only lends it (another window, an alert).
    void editingEnded(std::function<void()> block) { m_editingEnded = std::move(block); }

    // Puts the cursor into the text view, or takes it out.
    void becomeShowResponseFirst();
    void registerShowResponsFirst();
    void sendButtonText();

    PlaceholderTextView* textView() const { return m_textView; }
    Button* buttonView() const { return m_buttonView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void textViewDidChange();
    void fitTextView();

    PlaceholderTextView* m_textView;
    Button* m_buttonView;
    SendBlock m_sendBlock;
    HeightBlock m_block;
    std::function<void(int)> m_buttonBlock;
    std::function<void()> m_editingEnded;
    int m_textHeight = 30;
};
