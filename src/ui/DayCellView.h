#pragma once
// One day cell of the calendar with day styles: a button that carries the cell's date, shows
// one of the day styles, and reports taps to its delegate (the calendar).
#include "platform/Button.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class MonthPageView;
class DayCellDelegate;

class DayCellView : public QWidget
{
    Q_OBJECT
public:
    explicit DayCellView(const QRect& frame, QWidget* parent = nullptr);

    Button* dayBtn() const { return m_dayBtn; }
    QDate date() const { return m_date; }
    void setDate(const QDate& date) { m_date = date; }
    MonthPageView* dayListView() const { return m_dayListView; }
    // Not owned.
    DayCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(DayCellDelegate* delegate) { m_delegate = delegate; }
    // The day of month for in-month cells, else 0.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setTitle(const QString& title);
    // Flips the button between selected and not selected.
    void changeState();
    bool isSelected() const { return m_dayBtn->isSelected(); }

    void setStyle_BeyondThisMonth();
    void setStyle_BeforeToday();
    void setStyle_Today();
    void setStyle_AfterToday();
    void setStyle_NoHomework();
    void setStyle_HaveHomework();
    void setStyle_Normal();
    void setStyle_NormalTeacher();
    void setStyle_FillColor();

    void btnClicked(Button* button);
    void highlighted(Button* button);

protected:
    bool event(QEvent* event) override;

private:
    Button* m_dayBtn = nullptr;
    QDate m_date;
    QPointer<MonthPageView> m_dayListView;
    DayCellDelegate* m_delegate = nullptr;
    int m_tag = 0;
};
