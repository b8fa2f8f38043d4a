#pragma once
// Sets the date and time of a new or an existing watch reminder on a date-and-time wheel and
// saves it; the service's refusals ("提醒数量已达上限", "该时段已存在一条提醒") keep it open.
#include "terminal/model/PeriodModels.h"
#include "terminal/settings/SettingsPage.h"
#include "ui/WKDatePicker.h"

class QLabel;
class WriteFlow;

class CGCNetAddAlertViewController : public SettingsPage, public WKDatePickerDelegate
{
    Q_OBJECT
public:
    explicit CGCNetAddAlertViewController(QWidget* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    const CGAlertModel& alertModel() const { return m_alertModel; }
    void setAlertModel(const CGAlertModel& model) { m_alertModel = model; }
    class WKDatePicker* datePicker() const { return m_datePicker; }
    QLabel* timeLbl() const { return m_timeLbl; }
    WriteFlow* saveFlow() const { return m_flow; }

    void WKDatePicker(class WKDatePicker* picker, const QDateTime& dateChanged) override;
    void save();

protected:
    void viewDidLoad() override;

private:
    int m_type = 0;
    CGAlertModel m_alertModel;
    class WKDatePicker* m_datePicker = nullptr;
    QLabel* m_timeLbl = nullptr;
    WriteFlow* m_flow = nullptr;
};
