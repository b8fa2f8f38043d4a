#pragma once
// The album list the picker opens on: one row per album with its poster, name and count;
// choosing an album pushes its grid.
#include "platform/PhotoLibrary.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QPointer>

class AlbumPicker;
class ListScreenKit;

class AlbumListScreen : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit AlbumListScreen(QWidget* parent = nullptr);

    void setPicker(AlbumPicker* picker);
    QList<AssetGroup> groups() const { return m_groups; }
    TableView* tableView() const { return m_tableView; }
    // Reads the albums again under the picker's filter.
    void reloadGroups();
    // Pushes the grid of the album at row.
    void openGroup(int row);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    AssetsFilter filter() const;

    QPointer<AlbumPicker> m_picker;
    ListScreenKit* m_kit = nullptr;
    TableView* m_tableView = nullptr;
    QList<AssetGroup> m_groups;
    QList<int> m_counts;
};
