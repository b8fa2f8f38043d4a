#pragma once
// The drop-alert periods of one terminal (tab of product type 3): one switch per period, which
// moves back when the service refuses it, edit and delete under each row, and new periods
// through the period editor.
#include "terminal/model/PeriodModels.h"
#include "terminal/settings/PeriodListPage.h"

class DropAlertListScreen : public PeriodListPage
{
    Q_OBJECT
public:
    explicit DropAlertListScreen(QWidget* parent = nullptr);

    const QList<DropAlertPeriodModel>& dataSource() const { return m_dataSource; }
    void gotoAddDropSettingViewController();

    // What a change or delete of the period writes (WriteSubject), from this list and the
    // editor.
    static QString periodSubject(const QString& imei, const DropAlertPeriodModel& period);
    // What the list shows, under which every write to its periods is.
    static QString periodsSubject(const QString& imei);

protected:
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

    int rowCount() const override { return int(m_dataSource.size()); }
    Row rowAt(int row) const override;
    void switchRow(int row, bool on, SlidingSwitch* sender) override;
    void editRow(int row) override;
    void deleteRow(int row) override;

private:
    QList<DropAlertPeriodModel> m_dataSource;
};
