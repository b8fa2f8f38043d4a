#pragma once
// The period editor: adds or changes one silent period (kind 0), alarm (kind 1) or drop-alert
// period (kind 2) of a terminal with a time wheel, the start and end time (one time for an
// alarm) and the weekday selector, and saves it with its kind's request.
#include "terminal/model/PeriodModels.h"
#include "terminal/settings/SettingsPage.h"
#include "write/WriteFlow.h"

class QLabel;
class QPushButton;
class TimeWheel;
class RepeatSelector;

class PeriodEditorScreen : public SettingsPage
{
    Q_OBJECT
    Q_PROPERTY(int targetType READ targetType WRITE setTargetType)
    Q_PROPERTY(int operateType READ operateType WRITE setOperateType)
public:
    explicit PeriodEditorScreen(QWidget* parent = nullptr);

    int targetType() const { return m_targetType; }
    void setTargetType(int type) { m_targetType = type; }
    int operateType() const { return m_operateType; }
    void setOperateType(int type) { m_operateType = type; }
    const SilentSettingUploadModel& uploadModel() const { return m_uploadModel; }
    void setUploadModel(const SilentSettingUploadModel& model) { m_uploadModel = model; }
    const AddAlarmParamModel& addAlarmParam() const { return m_addAlarmParam; }
    void setAddAlarmParam(const AddAlarmParamModel& model) { m_addAlarmParam = model; }
    void setDetachModel(const DropAlertPeriodModel& model) { m_detachModel = model; }

    int state() const { return m_state; }
    QLabel* startTimeLabel() const { return m_startTimeLabel; }
    QLabel* endTimeLabel() const { return m_endTimeLabel; }
    QLabel* alarmTimeLbl() const { return m_alarmTimeLbl; }
    TimeWheel* datePicker() const { return m_datePicker; }
    RepeatSelector* repeatSelector() const { return m_repeatSelector; }
    WriteFlow* saveFlow() const { return m_flow; }

    void startTimeBtnClicked();
    void endTimeBtbClicked();
    void timeChange(const QTime& time);
    QString getDayString() const;
    // Empty when the entry may be saved, else the message.
    QString validateData() const;
    void saveBtnClicked();

protected:
    void viewDidLoad() override;

private:
    // What the save writes: the entry it changes or deletes, or its kind's new entry.
    QString subject() const;
    void buildViews();
    void handleSilentEdit();
    void handleAlarmEdit();
    void handleDropEdit();
    void fillTimes(qint64 begin, qint64 end, const QString& day);
    // The entry a save sends: the one given, with the shown times and days.
    AddAlarmParamModel alarmParam() const;
    SilentSettingUploadModel silentUpload() const;
    DropAlertPeriodModel dropPeriod() const;
    void send(WriteBlock done);
    // Whether the terminal's list already holds the entry an add would send.
    void lookUpAdded(std::function<void(WriteFlow::Found)> answer);
    void finished(const WriteResult& result);

    int m_targetType = 0;
    int m_operateType = 0;
    int m_state = 0;
    SilentSettingUploadModel m_uploadModel;
    AddAlarmParamModel m_addAlarmParam;
    DropAlertPeriodModel m_detachModel;
    QWidget* m_silentTimeView = nullptr;
    QWidget* m_alarmTimeView = nullptr;
    QPushButton* m_startStautsBtn = nullptr;
    QPushButton* m_endStatusBtn = nullptr;
    QLabel* m_startTimeLabel = nullptr;
    QLabel* m_endTimeLabel = nullptr;
    QLabel* m_alarmTimeLbl = nullptr;
    TimeWheel* m_datePicker = nullptr;
    RepeatSelector* m_repeatSelector = nullptr;
    WriteFlow* m_flow = nullptr;
};
