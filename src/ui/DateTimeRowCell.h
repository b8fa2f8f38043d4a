#pragma once
// The row of the compose and leave screens showing the chosen date-time, or the placeholder
// "预计发布时间" with a tip beside it.
#include "platform/TableViewCell.h"

class TableView;

class DateTimeRowCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("PulishChooseDateTimeTableViewCell"); }

    explicit DateTimeRowCell(QWidget* parent = nullptr);

    // A free cell of the table, or a new one when none is free.
    static DateTimeRowCell* chooseDateTimeCellWithTableView(TableView* tableView);

    QString showLabelText() const { return m_showLabelText; }
    // The tip shows only while the text is the placeholder.
    void setShowLabelText(const QString& text);
    QLabel* showLable() const { return m_showLable; }
    QLabel* tipLabel() const { return m_tipLabel; }

private:
    QString m_showLabelText;
    QLabel* m_showLable = nullptr;
    QLabel* m_tipLabel = nullptr;
};
