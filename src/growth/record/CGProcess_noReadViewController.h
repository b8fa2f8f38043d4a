#pragma once
// The unread likes and comments on the user's growth records. A row opens its record and tells
// the service the entry was read; the icon badge falls by the entries of that record.
#include "growth/record/Process_NoRead_Model_Count.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/GGViewController.h"

class ListScreenKit;
class TableView;

class CGProcess_noReadViewController : public GGViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr const char* kStoryboard = "GrowthProcess";
    static constexpr const char* kIdentifier = "CGProcess_noReadViewController";

    explicit CGProcess_noReadViewController(QWidget* parent = nullptr);

    const QList<Process_NoRead_Model_Count>& dataSource() const { return m_dataSource; }
    ListScreenKit* kit() const { return m_kit; }
    TableView* tableView() const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void networkWork_reload();
    void networkWithClearListByNoID(const QString& noReadId, const QString& growId);

    QList<Process_NoRead_Model_Count> m_dataSource;
    ListScreenKit* m_kit = nullptr;
    bool m_isReload = true;
};
