/*
 * Declares a form screen that acts as data source and delegate of its own table. Those bases and
 * their overrides are private, so other code works through the few public methods while the table
 * calls back through the interfaces.
 */
#pragma once
// The service package screen: the current service and the other packages as fixed rows, and a
// right-hand button to the purchase records.
#include "platform/TableView.h"
#include "ui/FormScreen.h"

class ServicePackageScreen : public FormScreen,
                             private TableViewDataSource,
                             private TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kOtherPackages = 6;
    // Used both for the height reported to the table and for the header widget itself, which keeps
    // the two equal.
    static constexpr int kHeaderHeight = 35;

    explicit ServicePackageScreen(QWidget* parent = nullptr);

    TableView* tableView() const { return m_tableView; }

    void initDataSource() {}
    void initUserInterface();
    void toPurchaseRecords();
    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;

private:
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

    // Null until viewDidLoad has run, and tableView() returns null until then too.
    TableView* m_tableView = nullptr;
};
