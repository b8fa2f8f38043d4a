#pragma once
// The comment bar opened over the keyboard: a one-line text input that grows with its text
// and a "完成" button that hands the text to the delegate. A reply placeholder starts with a
// marker the bar never shows but puts in front of the text it sends.
#include "platform/Button.h"

#include <QLabel>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

class CommentBarView;

class CommentBarViewDelegate
{
public:
    virtual ~CommentBarViewDelegate() = default;
    // The optional operation CommentBarView:textViewText:; a delegate that takes the text
    // answers true here ("完成" does nothing otherwise).
    virtual bool implementsTextViewText() const { return false; }
    virtual void commentBarText(CommentBarView* bar, const QString& textViewText)
    {
        Q_UNUSED(bar)
        Q_UNUSED(textViewText)
    }
};

class CommentBarView : public QWidget
{
    Q_OBJECT
public:
    // The marker at the start of a reply placeholder.
    static constexpr const char* kReplyMarker = "1234123";

    explicit CommentBarView(const QRect& frame, QWidget* parent = nullptr);
    ~CommentBarView() override;

    QTextEdit* textView() const { return m_textView; }
    QString placeHolder() const { return m_placeHolder; }
    void setPlaceHolder(const QString& placeHolder);
    CommentBarViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CommentBarViewDelegate* delegate) { m_delegate = delegate; }
    QLabel* placeHolderLabel() const { return m_placeHolderLabel; }
    Button* sendButton() const { return m_button; }
    int textView_H() const { return m_textView_H; }
    int H() const { return m_H; }

    // Builds the contents (once) for the bar's current size.
    void willMoveToSuperview(QWidget* superview);
    // The action of "完成".
    void pressButton();
    // Grows or shrinks the bar with the content height of its text.
    void textDidChanged();
    void textViewDidChange();
    bool textView(QTextEdit* textView, int location, int length, const QString& text);
    // Resets the measured height and stops following the text; the bar leaves its parent.
    void removeFromSuperview();
    // Whether the bar was put away (removed from its parent or hidden by its screen).
    bool isPutAway() const { return m_putAway || parentWidget() == nullptr; }
    void setPutAway(bool putAway) { m_putAway = putAway; }

    // The placeholder as shown: every marker removed, "请输入内容..." when there is none.
    static QString shownPlaceHolder(const QString& placeHolder);
    // The content height of the text view's document.
    int contentHeight() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    QPointer<QTextEdit> m_textView;
    QString m_placeHolder;
    bool m_hasPlaceHolder = false;
    CommentBarViewDelegate* m_delegate = nullptr;
    QPointer<QLabel> m_placeHolderLabel;
    QPointer<Button> m_button;
    int m_textView_H = 0;
    int m_H = 0;
    bool m_built = false;
    bool m_observing = false;
    bool m_putAway = false;
};
