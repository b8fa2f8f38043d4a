#pragma once
// The weekday selector of the period editor: round toggle buttons, one per weekday, with a
// leading "全选" in the drop-alert form (type 1). It keeps the chosen days in the order they
// were chosen, which is the order the weekday digits are stored in.
#include <QList>
#include <QPushButton>
#include <QWidget>
#include <functional>

class RepeatSelector : public QWidget
{
    Q_OBJECT
public:
    explicit RepeatSelector(QWidget* parent = nullptr);

    int type() const { return m_type; }
    // 0: seven weekday buttons (tags 0..6, digit tag + 1); 1: "全选" then the seven (tag =
    // digit). Creates the buttons; set once.
    void setType(int type);

    QList<QPushButton*> buttons() const { return m_buttons; }
    // The chosen weekday buttons, in the order chosen; never the "全选" button.
    const QList<QPushButton*>& selectedArr() const { return m_selectedArr; }
    // The chosen days as stored: one digit per day, in the order chosen.
    QString dayString() const;

    // A tap on the button with this tag.
    void btnClicked(QPushButton* button);
    // Taps, in order, the buttons whose weekday digit is each number (a 0 on the type 1 form
    // is "全选").
    void setSelectedNSNumberArr(const QList<int>& numbers);

    // Told after every change.
    std::function<void(RepeatSelector*, const QList<QPushButton*>&)> delegate;

    QSize sizeHint() const override { return {375, 50}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int digitOf(const QPushButton* button) const;
    void show(QPushButton* button, bool selected);
    bool isShownSelected(const QPushButton* button) const;
    void layoutButtons();

    int m_type = 0;
    QList<QPushButton*> m_buttons;
    QList<QPushButton*> m_selectedArr;
};
