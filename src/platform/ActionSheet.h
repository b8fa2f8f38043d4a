#pragma once
// A sheet of buttons that slides up from the bottom of the window: an optional title, an
// optional destructive button (red), other buttons, and a cancel button set apart at the
// bottom. The handler gets the index of the chosen button; the sheet then deletes itself.
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class ActionSheet : public QWidget
{
    Q_OBJECT
public:
    using Handler = std::function<void(ActionSheet* sheet, int buttonIndex)>;

    // Indices follow the platform: the destructive button first, then the others, then
    // cancel. Null texts mean no such button.
    ActionSheet(const QString& title, const QString& cancelButtonTitle,
                const QString& destructiveButtonTitle, const QStringList& otherButtonTitles,
                Handler handler = {});

    QString title() const { return m_title; }
    // Appends a button; returns its index.
    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return int(m_titles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_titles.value(index); }
    int cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int index) { m_cancelIndex = index; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    void setDestructiveButtonIndex(int index) { m_destructiveIndex = index; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Covers the window of view and slides the sheet up.
    void showInView(QWidget* view);
    // Closes the sheet as if button index had been chosen (the handler runs once).
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The shown button of an index (for tests and keyboard use), or nullptr.
    QPushButton* buttonAtIndex(int index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void placePanel();

    QString m_title;
    QStringList m_titles;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    Handler m_handler;
    QWidget* m_panel = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_closing = false;
};
