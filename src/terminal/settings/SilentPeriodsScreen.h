#pragma once
// The silent periods of one terminal (tab of product types 1, 3 and 4): a switch for the whole
// list in the header (not for type 3), one switch per period, edit and delete under each row,
// and up to five periods added through the period editor.
#include "terminal/model/PeriodModels.h"
#include "terminal/settings/PeriodListPage.h"

class SilentPeriodsScreen : public PeriodListPage
{
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
public:
    static constexpr int kMaxPeriods = 5;

    explicit SilentPeriodsScreen(QWidget* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type);
    const SilentSettingResultModel& resultModel() const { return m_resultModel; }
    const QList<SilentModel>& dataSource() const;

    // What a change or delete of the period writes (WriteSubject), from this list and the
    // editor.
    static QString periodSubject(const QString& imei, const SilentModel& period);
    // What the list shows: the periods and their switch, under which every write to them is.
    static QString periodsSubject(const QString& imei);

    void gotoAddSilentViewController();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

    int rowCount() const override;
    Row rowAt(int row) const override;
    QString headerTitle() const override { return QStringLiteral("静默时段"); }
    bool headerSwitchShown() const override { return m_type != 3; }
    bool headerOn() const override;
    void switchHeader(bool on, SlidingSwitch* sender) override;
    void switchRow(int row, bool on, SlidingSwitch* sender) override;
    void editRow(int row) override;
    void deleteRow(int row) override;

private:
    int m_type = 0;
    SilentSettingResultModel m_resultModel;
};
