#pragma once
// The sheet that slides up over the whole window with the seven fence radii (50 m to 5 km);
// the row chosen carries the check mark and is handed to the editor as its text ("500").
#include "platform/TableView.h"

#include <QStringList>
#include <functional>

class Button;
class QLabel;

class FenceRadiusSheetView : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    using ChosenBlock = std::function<void(const QString& radius)>;

    explicit FenceRadiusSheetView(QWidget* parent = nullptr);

    const QStringList& datas() const { return m_datas; }
    TableView* tableView() const { return m_tableView; }
    Button* closeButton() const { return m_closeButton; }
    int lastTappedRow() const { return m_lastTapped; }

    void showInView(QWidget* view);
    void setChoosedRadius(int radius);
    void passChoosedItemWithBlock(ChosenBlock block) { m_block = std::move(block); }
    void dismissView();
    // "%@米" below 1000 m, else "%d公里".
    static QString rowText(const QString& entry);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    QStringList m_datas;
    TableView* m_tableView = nullptr;
    Button* m_closeButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    int m_lastTapped = -1;
    ChosenBlock m_block;
};
