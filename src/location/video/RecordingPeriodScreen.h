#pragma once
// Chooses the period of recordings to look at: start and end fields (a day back until now),
// each edited on the date chooser; "确定" checks the span (at most 24 hours, start before end)
// and opens the playback screen.
#include "ui/BaseScreen.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>

class Button;
class DatePanelView;

class RecordingPeriodScreen : public BaseScreen
{
    Q_OBJECT
public:
    explicit RecordingPeriodScreen(QWidget* parent = nullptr);

    QLineEdit* startDateTF() const { return m_startDateTF; }
    QLineEdit* endDateTF() const { return m_endDateTF; }
    Button* confirmBtn() const { return m_confirmBtn; }
    DatePanelView* datePicker() const { return m_datePicker; }
    QLineEdit* editingField() const { return m_editingField; }

    // The field is about to be edited: the chooser opens on its time; no keyboard.
    void textFieldShouldBeginEditing(QLineEdit* field);
    void buttonAction();
    // The check of a start and end text; empty when the span may be looked at.
    static QString checkPeriod(const QString& start, const QString& end);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_startDateTF = nullptr;
    QLineEdit* m_endDateTF = nullptr;
    Button* m_confirmBtn = nullptr;
    DatePanelView* m_datePicker = nullptr;
    QPointer<QLineEdit> m_editingField;
};
