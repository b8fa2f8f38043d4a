#pragma once
// The check-box row of the class and time-bucket choosers: a box, the class (or bucket) text
// and a thin separator, inset by a margin. Taps pass through the box to the row.
#include "platform/Button.h"
#include "platform/TableViewCell.h"
#include "session/DetailClassModel.h"

#include <QLabel>
#include <memory>

class TableView;

class CheckRowCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit CheckRowCell(QWidget* parent = nullptr);

    // A kept row of the table, or a new one.
    static CheckRowCell* detailCellWithTableView(TableView* tableView);

    Button* checkBtn() const { return m_checkBtn; }
    QLabel* detailLabel() const { return m_detailLabel; }
    QWidget* lineImage() const { return m_lineImage; }

    std::shared_ptr<DetailClassModel> status() const { return m_status; }
    // Shows grade and class name and ticks the box as the class is chosen.
    void setStatus(std::shared_ptr<DetailClassModel> status);
    QString detailTime() const { return m_detailTime; }
    // A bucket's name in place of a class; the caller sets the box.
    void setDetailTime(const QString& text);
    int margin() const { return m_margin; }
    void setMargin(int margin);

protected:
    void layoutSubviews() override;

private:
    Button* m_checkBtn;
    QLabel* m_detailLabel;
    QWidget* m_lineImage;
    std::shared_ptr<DetailClassModel> m_status;
    QString m_detailTime;
    int m_margin = 0;
};
