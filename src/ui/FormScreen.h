#pragma once
// The base of the form-like screens: it keeps the edited field above the keyboard, refuses
// emoji input, opens the comment bar over the keyboard, and offers the services those screens
// share (table footers, photo browsing, slides, toast, password rule).
#include "platform/NotificationCenter.h"
#include "ui/BaseScreen.h"
#include "ui/CommentBarView.h"
#include "ui/ToastView.h"

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <optional>

class QAbstractScrollArea;
class Button;

class FormScreen : public BaseScreen, public CommentBarViewDelegate
{
    Q_OBJECT
public:
    using ButtonTagBlock = std::function<void(int index)>;
    // The rest centre of the view and the keyboard's animation duration in seconds.
    using KeyboardHideBlock = std::function<void(QPointF center, double duration)>;

    explicit FormScreen(QWidget* parent = nullptr);
    ~FormScreen() override;

    // ---- keyboard half ----

    // Makes this screen the delegate of a text field / text view: it remembers the input when
    // editing begins, refuses emoji input and, in comment-bar mode, hands fields to the bar.
    void setDelegateOfTextField(QLineEdit* field);
    void setDelegateOfTextView(QTextEdit* view);

    QLineEdit* tempTextField() const { return m_tempTextField; }
    QTextEdit* tempTextView() const { return m_tempTextView; }
    QWidget* sign_view_zhedang() const { return m_sign_view_zhedang; }
    QPointF signViewCenter() const { return m_signViewCenter; }
    int index_first() const { return m_index_first; }
    int keyboardType() const { return m_keyboardType; }
    void setKeyboardType(int type) { m_keyboardType = type; }
    QString formPlaceholder() const { return m_formPlaceholder; }
    void setFormPlaceholder(const QString& placeHolder) { m_formPlaceholder = placeHolder; }
    bool tableView_touch() const { return m_tableView_touch; }
    void setTableView_touch(bool touch) { m_tableView_touch = touch; }
    // The comment bar in use, or none.
    CommentBarView* textView_keyboard() const { return m_textView_keyboard; }

    // A view to keep above the keyboard (the comment or cell being answered); the block is
    // not used.
    void view_keyboard_zhedang(QWidget* view, std::function<void()> completion = {});
    void keyboardHide(KeyboardHideBlock block) { m_keyboard_hide_ = std::move(block); }

    // Opens the comment bar on the window with formPlaceholder and gives it the keyboard.
    void showCommentBar();
    // The keyboard goes down; the bar stays at the bottom of the screen.
    void downTextView();
    // Puts the bar away and forgets it.
    void removeTextView();

    // Keyboard notification handlers (see KeyboardMonitor).
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);

    // Text field delegate; subclasses override and call these.
    virtual bool textFieldShouldBeginEditing(QLineEdit* textField);
    virtual void textFieldDidBeginEditing(QLineEdit* textField);
    virtual bool textFieldShouldReturn(QLineEdit* textField);
    // shouldChangeCharactersInRange:replacementString:
    virtual bool textField(QLineEdit* textField, int location, int length, const QString& string);
    virtual bool textFieldShouldEndEditing(QLineEdit* /*textField*/) { return true; }
    virtual void textFieldDidEndEditing(QLineEdit* /*textField*/) {}

    // Text view delegate.
    virtual bool textViewShouldBeginEditing(QTextEdit* textView);
    // shouldChangeTextInRange:replacementText:
    virtual bool textView(QTextEdit* textView, int location, int length, const QString& text);
    virtual bool textViewShouldEndEditing(QTextEdit* /*textView*/) { return true; }
    virtual void textViewDidChange(QTextEdit* /*textView*/) {}
    virtual void textViewDidEndEditing(QTextEdit* /*textView*/) {}

    virtual void scrollViewWillBeginDragging(QAbstractScrollArea* scrollView);
    void TapsAction(QObject* sender = nullptr);
    void didEndEditing();

    // ---- screen services ----

    QWidget* makeTableViewFooterViewWithName(const QString& name, const QString& imageName,
                                             int height, int fontSize,
                                             std::function<void()> buttonAction);
    QWidget* makeTableViewFooterViewWithName(const QString& name, const QColor& backgroundColor,
                                             int height, int fontSize,
                                             std::function<void()> buttonAction);
    QWidget* makeTableViewFooterViewWithName(const QString& name, const QColor& backgroundColor,
                                             int height, int fontSize,
                                             std::function<void()> buttonAction,
                                             const QColor& titleColor, int view_w);
    QWidget* makeTableViewFooterViewWithNames(const QStringList& names,
                                              const QStringList& imageNames, int height,
                                              int fontSize, ButtonTagBlock blockButtonTag);
    // The shared action of the multi-button footer: buttonBlock(tag - 100).
    void pressButton(Button* sender);
    ButtonTagBlock buttonBlock() const { return m_buttonBlock; }

    // Pops when in a navigation controller, else dismisses the presentation; requests go on.
    void dismiss();

    // Opens the photo browser on the key window's navigation controller (nothing happens
    // when that root is no navigation controller).
    void showPhotoBrowserWithImageNameStr(const QString& large, const QString& thumbs,
                                          int showIndex);
    // The picture addresses of the photo browser opened last (the browser's data source
    // answers from these: the count of photos, the entry at an index, none beyond the end).
    QList<QUrl> photos() const { return m_photos; }
    QList<QUrl> thumbs() const { return m_thumbs; }

    // direction 1: bottom edge, 0: right edge; other values do nothing.
    void showAnimateWithView(QWidget* view, int direction);
    void hideAnimateWithView(QWidget* view, int direction, std::function<void()> completion = {});

    void showToastWithTitle(const QString& title);
    void dismissToast();
    ToastView* ggAlert() const { return m_ggAlert; }
    void popupAnimation(QWidget* view, double duration);

    // The password rule; each refusal shows its message and answers false.
    static bool verificationPassword(const QString& password);
    // from + a uniform 32-bit draw modulo (to - from + 1); to below from is treated as from.
    static qint64 getRandomNumber(qint64 from, qint64 to);

    QStringList textLabelDataSource() const { return m_textLabelDataSource; }
    void setTextLabelDataSource(const QStringList& titles) { m_textLabelDataSource = titles; }

    // How long the toast stays before it fades (tests shorten it); negative restores 2.5 s.
    static void setToastDelayForTesting(int ms);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The delegate's answer for an event of an input this screen is the delegate of (whether
    // the event is swallowed); none for any other object.
    std::optional<bool> filterTextInput(QObject* watched, QEvent* event);
    // Clears the focus of root's focused descendant, which ends its editing; answers it.
    static QWidget* endEditingIn(QWidget* root);
    // Ends editing here and in the rest of the window, which puts the keyboard away.
    void endAllEditing();
    int footerWidth() const;
    void moveViewCenter(QPointF center, double duration);
    void alignItem(QWidget* item, int margin, int keyboardHeight, int screenHeight,
                   double duration);
    void moveBar(CommentBarView* bar, int y, double duration);
    void putAwayBars(bool remove);
    int screenHeight() const;
    QWidget* hostWindow() const;
    QWidget* footerWithButton(const QRect& footerFrame, Button* button);

    QPointer<QLineEdit> m_tempTextField;
    QPointer<QTextEdit> m_tempTextView;
    QPointer<QWidget> m_sign_view_zhedang;
    QPointF m_signViewCenter;
    int m_index_first = 0;
    int m_keyboardType = 0;
    QString m_formPlaceholder;
    bool m_tableView_touch = false;
    QPointer<CommentBarView> m_textView_keyboard;
    KeyboardHideBlock m_keyboard_hide_;
    QList<QPointer<QObject>> m_tapTargets;

    ButtonTagBlock m_buttonBlock;
    QList<QUrl> m_photos;
    QList<QUrl> m_thumbs;
    QPointer<ToastView> m_ggAlert;
    QStringList m_textLabelDataSource;
};
