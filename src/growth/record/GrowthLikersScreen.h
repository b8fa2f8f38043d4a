#pragma once
// Everyone who liked one growth record, as a scrolling grid of round head pictures with the
// names below; a head opens that liker's full picture. It draws from the record it is given.
#include "growth/record/GrowthRecordModel.h"
#include "ui/FormScreen.h"

#include <QPointer>
#include <optional>

#include "ui/DataButton.h"

#include <QScrollArea>

class GrowthLikersScreen : public FormScreen
{
    Q_OBJECT
public:
    explicit GrowthLikersScreen(QWidget* parent = nullptr);

    // Draws the record's likers, also when the screen has laid out before it arrived.
    void setDetailsMode(const GrowthRecordModel& record);
    QScrollArea* scrollView() const { return m_scrollView; }
    DataButton* signButton() const { return m_signButton; }

protected:
    void viewDidLoad() override;

private:
    void drawUI(const GrowthRecordModel& record);

    std::optional<GrowthRecordModel> m_detailsMode;
    QPointer<QScrollArea> m_scrollView;
    QPointer<DataButton> m_signButton;
};
