#pragma once
// The partners of a child's watch: names and numbers corrected in place and saved all at once,
// a partner deleted by swiping its row.
#include "platform/TableView.h"
#include "terminal/model/PeriodModels.h"
#include "terminal/settings/SettingsPage.h"
#include "ui/SwipeRowController.h"

class ListScreenKit;

class WatchPartnerListScreen : public SettingsPage,
                               public TableViewDataSource,
                               public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;

    explicit WatchPartnerListScreen(QWidget* parent = nullptr);

    const QList<WatchPartnerModel>& dataSource() const { return m_dataSource; }
    TableView* tableView() const;
    SwipeRowController& swipe() { return m_swipe; }
    ListScreenKit* kit() const { return m_kit; }

    // What a row's fields report: type 0 the name, 1 the phone.
    void partnerChanged(int row, const QString& text, int type);
    void deleteRow(int row);
    void save();
    WriteFlow* saveFlow() const { return m_saveFlow; }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // What the list shows and its save writes; a delete writes one partner under it.
    QString partnersSubject() const;
    void keepTypedRows(QList<WatchPartnerModel>& rows) const;
    // Sends every partner; done hears the save's outcome.
    void sendAll(WriteBlock done);

    QList<WatchPartnerModel> m_dataSource;
    QList<WatchPartnerModel> m_filledRows; // the partners as the service's list last filled them
    ListScreenKit* m_kit = nullptr;
    SwipeRowController m_swipe;
    WriteFlow* m_saveFlow = nullptr;
};
