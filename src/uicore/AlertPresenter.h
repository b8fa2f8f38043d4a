#pragma once
// The one alert presenter: every notice, confirmation and question of the app passes through
// it, on the main thread, with duplicates dropped and the tapped button given to a handler.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class AlertPresenter;

// One alert on screen, drawn inside the program's window as a sheet: a dimmed backdrop over the
// whole window and a white panel with the title, the message and the buttons. Without a window
// it is a small sheet of its own. Its name is the message it was made with (the key of the
// duplicate test); its action block receives the tapped button's index, or -1 when it closed by
// itself.
class AlertView : public QWidget
{
    Q_OBJECT
public:
    using ActionBlock = std::function<void(AlertView* item, int buttonIndex)>;

    // Buttons in index order: the cancel button first, then the other button; a missing title
    // (null QString) gives no button. A null window gives a sheet of its own.
    AlertView(const QString& title, const QString& message, AlertPresenter* delegate,
              const QString& cancelButtonTitle, const QString& otherButtonTitle,
              QWidget* parent = nullptr);

    ActionBlock actionBlock() const { return m_actionBlock; }
    void setActionBlock(ActionBlock block) { m_actionBlock = std::move(block); }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // The message shown under the title (empty once it moved to the accessory view).
    QString text() const;
    void setText(const QString& text);

    // The platform alert style (0 = default, 1 = secure text, 2 = plain text, 3 = login).
    int alertViewStyle() const { return m_alertViewStyle; }
    void setAlertViewStyle(int style) { m_alertViewStyle = style; }

    AlertPresenter* delegate() const { return m_delegate; }
    void setDelegate(AlertPresenter* delegate) { m_delegate = delegate; }

    // A notice that lets clicks and keys through to the screen beneath: it tells, and the user
    // goes on (a form that stays open under it).
    void setPassesInput(bool passes) { m_passesInput = passes; }

    // The text view that carries a left-aligned message, or nullptr.
    QTextEdit* accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QTextEdit* view);

    int numberOfButtons() const { return int(m_buttons.size()); }
    // The buttons in index order.
    QList<QAbstractButton*> buttons() const;
    // Shows the sheet on top of its window with the keyboard on the last (confirming) button.
    void open();
    // Closes the alert as if the button at index had been tapped, without telling the delegate.
    void dismissWithClickedButtonIndex(int index);

private:
    void buttonTapped(int index);
    void layoutPanel();
    QPushButton* addButton(const QString& title, const QString& objectName);
    void styleButtons();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    ActionBlock m_actionBlock;
    QString m_name;
    int m_alertViewStyle = 0;
    bool m_passesInput = false;
    QPointer<AlertPresenter> m_delegate;
    QWidget* m_panel = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QWidget* m_buttonRow = nullptr;
    QTextEdit* m_accessoryView = nullptr;
    QList<QPushButton*> m_buttons;
    // The button the keyboard moved to (Tab), its title underlined; -1 until the keyboard moves.
    int m_keyboardButton = -1;
    QPointer<QWidget> m_previousFocus;
};

class AlertPresenter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(AlertView* item, int buttonIndex)>;

    // The shared presenter; every call sets alertViewStyle back to 0.
    static AlertPresenter& shareInstance();

    // The show operations return at once; the alert appears later on the main thread.
    void showMessage(const QString& message);
    void showMessageAutoDismiss(const QString& message, Handler handler);
    // A notice that closes by itself and lets the user go on working on the screen beneath
    // while it shows (AlertView::setPassesInput).
    void showPassingNotice(const QString& message);
    void showMessage(const QString& message, const QString& cancelButton);
    void showMessage(const QString& message, const QString& cancelButton, Handler handler);
    void showMessage(const QString& message, Handler handler);
    void showTitle(const QString& title, const QString& message, const QString& cancelButton,
                   const QString& otherButton, Handler handler);
    void showTitle(const QString& title, const QString& message, const QString& cancelButton,
                   const QString& otherButton, Handler handler, bool isAutoDismiss);
    void showTitle(const QString& title, const QString& message, const QString& cancelButton,
                   const QString& otherButton, bool messageAlignmentLeft, Handler handler);
    void showTitle(const QString& title, const QString& message, const QString& cancelButton,
                   const QString& otherButton, Handler handler, bool isAutoDismiss,
                   bool messageAlignmentLeft);

    // A question about one screen (whether to leave it, say): shown as showTitle does, and
    // closed unanswered when that screen goes first (a push message opening other screens), so
    // it never stands over screens it does not concern.
    void askAbout(QObject* screen, const QString& title, const QString& message,
                  const QString& cancelButton, const QString& otherButton, Handler handler);

    // Closes the alert showing message, once the alerts asked for before it have come; no
    // handler runs. Any thread.
    void closeMessage(const QString& message);
    // Closes every alert still on screen; no handler runs. Main thread.
    void removeAllObject();
    // True while at least one alert of the presenter is on screen. Main thread.
    bool isVisible() const { return !m_alertViews.isEmpty(); }
    // The alerts on screen, in the order they were shown. Main thread.
    QList<AlertView*> alertViews() const { return m_alertViews; }

    int alertViewStyle() const { return m_alertViewStyle.load(); }
    void setAlertViewStyle(int style) { m_alertViewStyle.store(style); }

    // The delegate call of a tapped button.
    void alertView(AlertView* alertView, int buttonIndex);

    // How long a self-closing alert stays up.
    static constexpr int kAutoDismissDelayMs = 1500;
    // Tests shorten the self-closing delay; a negative value restores the default. Each call
    // also starts a new list of the messages shown (see shownMessagesForTesting()).
    static void setAutoDismissDelayForTesting(int ms);
    // Whether the message was shown since a shortened delay was set, the self-closed ones too:
    // a notice that closes after a few milliseconds can be gone before a slow test run looks
    // for it. A showing answers once, so a message shown again must really come again.
    // Nothing is kept while the default delay holds. Main thread.
    bool takeShownMessageForTesting(const QString& message)
    {
        return m_shownForTesting.removeOne(message);
    }
    // How an alert was shown: its title, its buttons in index order and whether it closed by
    // itself; kept like the messages above, for the tests that hold each message's form.
    struct ShownForTesting {
        QString title;
        QString message;
        QStringList buttons;
        bool closesItself = false;
    };
    QList<ShownForTesting> shownAlertsForTesting() const { return m_shownAlertsForTesting; }

private:
    AlertPresenter();
    // The alert shown, or nullptr when a duplicate of one on screen.
    AlertView* present(const QString& title, const QString& message, const QString& cancelButton,
                       const QString& otherButton, Handler handler, bool isAutoDismiss,
                       bool messageAlignmentLeft, int style, bool passesInput = false);
    void autoDismissAlertView(AlertView* item);
    void resizeMessageAlignmentLeft(AlertView* item);
    static QWidget* hostWindow();
    void forget(AlertView* item);
    // Closes item with no handler run (its answer is no longer wanted).
    void closeUnanswered(AlertView* item);

    QList<AlertView*> m_alertViews;
    QStringList m_shownForTesting;
    QList<ShownForTesting> m_shownAlertsForTesting;
    std::atomic<int> m_alertViewStyle{0};
};
