/*
 * Declares a widget that keeps a list of class names and answers its own table's questions about
 * them. The owner passes the names with setClassNames and a callback with pressDismissButton; the
 * close button and a direct call of dismiss both end in that callback.
 */
#pragma once
// The side panel "班级信息" listing the classes a homework went to; its left edge closes it.
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class TableView;

class HomeworkClassesPanelView : public QWidget,
                                 public TableViewDataSource,
                                 public TableViewDelegate
{
    Q_OBJECT
public:
    explicit HomeworkClassesPanelView(QWidget* parent = nullptr);

    QStringList classNames() const { return m_classNames; }
    void setClassNames(const QStringList& names);
    // Holds a single callback: a later call replaces the earlier one. The owner does the actual
    // closing in it.
    void pressDismissButton(std::function<void()> block) { m_dismiss = std::move(block); }
    void dismiss();
    TableView* tableView() const { return m_tableView; }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList m_classNames;
    TableView* m_tableView = nullptr;
    QWidget* m_closeButton = nullptr;
    std::function<void()> m_dismiss;
};
