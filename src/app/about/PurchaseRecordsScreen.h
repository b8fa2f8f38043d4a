#pragma once
// The purchase record screen: ten fixed records, the first one paid; the pay buttons of the
// others only note the tap.
#include "platform/TableView.h"
#include "ui/FormScreen.h"

class PurchaseRecordsScreen : public FormScreen,
                              private TableViewDataSource,
                              private TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kRecords = 10;

    explicit PurchaseRecordsScreen(QWidget* parent = nullptr);

    TableView* tableView() const { return m_tableView; }

    void initDataSource() {}
    void initUserInterface();
    // The pay buttons' action: a diagnostic line, nothing else.
    void payButton(QObject* sender);

protected:
    void viewDidLoad() override;

private:
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;

    TableView* m_tableView = nullptr;
};
