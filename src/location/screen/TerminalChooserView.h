#pragma once
// The parent's terminal chooser over the map: one row per terminal (kind's icon, name and
// IMEI); choosing one closes the list and hands the terminal to the screen.
#include "location/model/ChildrenModel.h"
#include "platform/TableView.h"

#include <QWidget>

#include <functional>

class TerminalChooserView : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit TerminalChooserView(QWidget* parent = nullptr);

    void setDatas(const QList<ChildrenModelPtr>& datas) { m_datas = datas; }
    QList<ChildrenModelPtr> datas() const { return m_datas; }
    void reloadTerminalList();
    void cellActionWithBlock(std::function<void(const ChildrenModelPtr&)> block)
    {
        m_block = std::move(block);
    }
    void displayTerminalsList(bool show);
    TableView* terminalsTableView() const { return m_table; }
    // The picture of a terminal kind: card, shoes, watch (2 and 3), none otherwise.
    static QString terminalIdentityImageWithType(int type);

    int numberOfRows(TableView*, int) override { return int(m_datas.size()); }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 60; }
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTable();

    TableView* m_table;
    QList<ChildrenModelPtr> m_datas;
    std::function<void(const ChildrenModelPtr&)> m_block;
};
