#pragma once
// Sets the date and time of a new or an existing watch reminder on a date-and-time wheel and
// saves it; the service's refusals ("提醒数量已达上限", "该时段已存在一条提醒") keep it open.
#include "terminal/model/PeriodModels.h"
#include "terminal/settings/SettingsPage.h"
#include "ui/LabelledDatePicker.h"

class QLabel;
class WriteFlow;

class WatchReminderEditorScreen : public SettingsPage, public LabelledDatePickerDelegate
{
    Q_OBJECT
public:
    explicit WatchReminderEditorScreen(QWidget* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    const WatchReminderModel& alertModel() const { return m_alertModel; }
    void setAlertModel(const WatchReminderModel& model) { m_alertModel = model; }
    class LabelledDatePicker* datePicker() const { return m_datePicker; }
    QLabel* timeLbl() const { return m_timeLbl; }
    WriteFlow* saveFlow() const { return m_flow; }

    void LabelledDatePicker(class LabelledDatePicker* picker,
                            const QDateTime& dateChanged) override;
    void save();

protected:
    void viewDidLoad() override;

private:
    int m_type = 0;
    WatchReminderModel m_alertModel;
    class LabelledDatePicker* m_datePicker = nullptr;
    QLabel* m_timeLbl = nullptr;
    WriteFlow* m_flow = nullptr;
};
