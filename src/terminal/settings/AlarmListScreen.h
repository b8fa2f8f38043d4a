#pragma once
// The alarms of one terminal (tab of product types 1, 3 and 4): a switch for all alarms in the
// header (not for type 3), one switch per alarm, edit and delete under each row, and new
// alarms through the period editor, without a limit on the phone.
#include "terminal/model/PeriodModels.h"
#include "terminal/settings/PeriodListPage.h"

class AlarmListScreen : public PeriodListPage
{
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
public:
    explicit AlarmListScreen(QWidget* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type);
    const AlarmSettingResultModel& resultModel() const { return m_resultModel; }
    const QList<AlarmModel>& dataSource() const;

    void gotoAddAlarmViewController();

    // What the list shows: the alarms and their switch, under which every write to them is.
    static QString alarmsSubject(const QString& imei);
    // What a change or delete of the alarm writes (WriteSubject), from this list and the editor;
    // an alarm not yet stored, what an add writes.
    static QString alarmSubject(const QString& imei, const AlarmModel& alarm);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

    int rowCount() const override;
    Row rowAt(int row) const override;
    QString headerTitle() const override { return QStringLiteral("闹铃设定"); }
    bool headerSwitchShown() const override { return m_type != 3; }
    bool headerOn() const override;
    void switchHeader(bool on, SlidingSwitch* sender) override;
    void switchRow(int row, bool on, SlidingSwitch* sender) override;
    void editRow(int row) override;
    void deleteRow(int row) override;

private:
    int m_type = 0;
    AlarmSettingResultModel m_resultModel;
};
