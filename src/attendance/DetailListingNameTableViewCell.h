#pragma once
// One swipe record of a student's day: the bucket, the swipe time and the state, with locate
// and call buttons.
#include "attendance/DetailTimeListingModel.h"
#include "platform/TableViewCell.h"

#include <QLabel>
#include <QPushButton>
#include <functional>

class TableView;

class DetailListingNameTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // Action codes: 0 locate, 1 call.
    using ActionBlock = std::function<void(int action, const DetailTimeListingModel& status)>;

    explicit DetailListingNameTableViewCell(QWidget* parent = nullptr);
    static DetailListingNameTableViewCell* listNameCellWithTableView(TableView* tableView);

    DetailTimeListingModel status() const { return m_status; }
    void setStatus(const DetailTimeListingModel& status);
    void returnButtonType(ActionBlock block) { m_block = std::move(block); }
    // The terminal's IMEI of a day record: whichever of the two keys the reply filled.
    static qint64 terminalImei(const DetailTimeListingModel& status);

    QLabel* TimeIvName() const { return m_timeIvName; }
    QLabel* timeIvNumber() const { return m_timeIvNumber; }
    QLabel* indetity() const { return m_indetity; }
    QPushButton* positonButton() const { return m_positonButton; }
    QPushButton* callButton() const { return m_callButton; }

protected:
    void layoutSubviews() override;

private:
    DetailTimeListingModel m_status;
    ActionBlock m_block;
    QLabel* m_timeIvName;
    QLabel* m_timeIvNumber;
    QLabel* m_indetity;
    QPushButton* m_positonButton;
    QPushButton* m_callButton;
};
