#pragma once
// The unread likes and comments on the user's growth records. A row opens its record and tells
// the service the entry was read; the icon badge falls by the entries of that record.
#include "growth/record/GrowthUnreadModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/FormScreen.h"

class ListScreenKit;
class ReloadAfterUnsettledWrites;
class TableView;

class GrowthUnreadScreen : public FormScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr const char* kStoryboard = "GrowthProcess";
    static constexpr const char* kIdentifier = "CGProcess_noReadViewController";

    explicit GrowthUnreadScreen(QWidget* parent = nullptr);

    const QList<GrowthUnreadModel>& dataSource() const { return m_dataSource; }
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

    QList<GrowthUnreadModel> m_dataSource;
    ListScreenKit* m_kit = nullptr;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    bool m_isReload = true;
};
