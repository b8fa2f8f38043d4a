#pragma once
// The reminders of a watch (first tab of product type 2): each row its date and time, swiped
// open to edit or delete it; "新增" is offered only while the list is empty.
#include "platform/TableView.h"
#include "terminal/model/PeriodModels.h"
#include "terminal/settings/SettingsPage.h"
#include "ui/SwipeRowController.h"

class ListScreenKit;

class WatchReminderListScreen : public SettingsPage,
                                public TableViewDataSource,
                                public TableViewDelegate
{
    Q_OBJECT
public:
    explicit WatchReminderListScreen(QWidget* parent = nullptr);

    const QList<WatchReminderModel>& dataSource() const { return m_dataSource; }
    TableView* tableView() const;
    SwipeRowController& swipe() { return m_swipe; }
    // A reminder's time as the row shows it; empty when it cannot be read.
    static QString rowText(const QString& remindTime);
    // What a change or delete of the reminder writes (WriteSubject), from this list and the
    // editor.
    static QString reminderSubject(const QString& imei, const WatchReminderModel& reminder);
    // What the list shows, under which every write to its reminders is.
    static QString remindersSubject(const QString& imei);

    void addAlert();
    void editRow(int row);
    void deleteRow(int row);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    void showAddButton();

    QList<WatchReminderModel> m_dataSource;
    ListScreenKit* m_kit = nullptr;
    SwipeRowController m_swipe;
};
