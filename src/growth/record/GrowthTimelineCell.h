#pragma once
// One timeline row: a growth-record card with the delete button on the user's own records.
// It passes the card's like taps on to the timeline and opens the photo browser on a picture.
#include "growth/record/GrowthRecordModel.h"
#include "platform/TableViewCell.h"

#include <QPointer>
#include <functional>

#include "growth/record/GrowthRecordCardView.h"
#include "platform/Button.h"

class GrowthTimelineCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "TableViewCell";

    GrowthTimelineCell();

    // The row's height for a record: the card's height and the 10-pt gap below it.
    static int heightFor(const GrowthRecordModel& record);
    // Close to heightFor, without laying the text out.
    static int estimatedHeightFor(const GrowthRecordModel& record);

    void setIsMyProcess(bool mine) { m_isMyProcess = mine; }
    void setIsPinglun(bool open) { m_isPinglun = open; }
    // Rebuilds the row for the record.
    void setModel(const GrowthRecordModel& model, GrowthRecordCardViewDelegate* cardDelegate);
    GrowthRecordModel model() const { return m_model; }
    int blockRowH() const { return m_rowH + 10; }
    GrowthRecordCardView* detailsView() const { return m_detailsView; }
    Button* deleteButton() const { return m_deleteButton; }

    // The card's like button: the record and whether the user had liked it.
    void setPressAmazing(std::function<void(const GrowthRecordModel&, bool liked)> block)
    {
        m_pressAmazing = std::move(block);
    }
    void setPressDeleButton(std::function<void(const GrowthRecordModel&)> block)
    {
        m_pressDele = std::move(block);
    }

private:
    GrowthRecordModel m_model;
    bool m_isMyProcess = false;
    bool m_isPinglun = false;
    int m_rowH = 0;
    QPointer<GrowthRecordCardView> m_detailsView;
    QPointer<Button> m_deleteButton;
    std::function<void(const GrowthRecordModel&, bool)> m_pressAmazing;
    std::function<void(const GrowthRecordModel&)> m_pressDele;
};
