#pragma once
// One page of a notice's read status: who has not read it (type 0, with the select-all and
// resend header) or who has (type 1). It asks the service once, when it is made.
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QStringList>
#include <QWidget>

class TableView;

class NotificationStatusView : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // An empty notiID sends nothing: there is no notice to ask about.
    NotificationStatusView(const QRect& frame, int type, const QString& notiID,
                           QWidget* parent = nullptr);

    int type() const { return m_type; }
    TableView* tableView() const { return m_tableView; }
    QStringList names() const { return m_names; }

    // Request 10/8 for the notice with this page's status.
    void networkWithType(int type);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

private:
    int m_type;
    QString m_notiID;
    TableView* m_tableView;
    QStringList m_names;
};
