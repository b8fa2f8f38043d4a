#pragma once
// The teacher's pupil search on the map: a name sent with 15/5, the pupils found with their
// IMEI, class and last address, and under a tapped pupil a row to call the pupil or go back to
// the map with the pupil, which the map then shows.
#include "location/model/ChildrenModel.h"
#include "platform/TableView.h"
#include "ui/BaseScreen.h"

#include <functional>

class ListScreenKit;
class QLineEdit;
class QPushButton;

using SearchResultBlock = std::function<void(int type, ChildrenModelPtr model)>;
Q_DECLARE_METATYPE(SearchResultBlock)

class MapPupilSearchScreen : public BaseScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(
        QVariant searchResultBlock READ searchResultBlockVariant WRITE setSearchResultBlockVariant)
public:
    explicit MapPupilSearchScreen(QWidget* parent = nullptr);

    void searchResultWithBlock(SearchResultBlock block) { m_block = std::move(block); }
    QVariant searchResultBlockVariant() const { return QVariant::fromValue(m_block); }
    void setSearchResultBlockVariant(const QVariant& value)
    {
        m_block = value.value<SearchResultBlock>();
    }

    void loadChildrenCurrentPositionWithChildName(const QString& name);
    void tableViewWithIndexPath(int row);
    void functionBtnActionWithType(int type, const ChildrenModelPtr& model);

    QLineEdit* searchBar() const { return m_searchBar; }
    // Shown while the name is edited; it ends the editing.
    QPushButton* cancelButton() const { return m_cancelButton; }
    ListScreenKit* kit() const { return m_kit; }
    QList<ChildrenModelPtr> datas() const { return m_datas; }
    int expandRow() const { return m_expandRow; }

    int numberOfRows(TableView*, int) override { return int(m_datas.size()); }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadList();
    void finishEditing();

    QLineEdit* m_searchBar = nullptr;
    QPushButton* m_cancelButton = nullptr;
    ListScreenKit* m_kit = nullptr;
    QList<ChildrenModelPtr> m_datas;
    int m_expandRow = -1;
    SearchResultBlock m_block;
};
