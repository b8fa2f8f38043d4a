#pragma once
// Everyone who liked one growth record, as a scrolling grid of round head pictures with the
// names below; a head opens that liker's full picture. It draws from the record it is given.
#include "growth/record/ProcessDetailsModel.h"
#include "ui/GGViewController.h"

#include <QPointer>
#include <optional>

#include "ui/GGButton.h"

#include <QScrollArea>

class CGPraiseListViewController : public GGViewController
{
    Q_OBJECT
public:
    explicit CGPraiseListViewController(QWidget* parent = nullptr);

    // Draws the record's likers, also when the screen has laid out before it arrived.
    void setDetailsMode(const ProcessDetailsModel& record);
    QScrollArea* scrollView() const { return m_scrollView; }
    GGButton* signButton() const { return m_signButton; }

protected:
    void viewDidLoad() override;

private:
    void drawUI(const ProcessDetailsModel& record);

    std::optional<ProcessDetailsModel> m_detailsMode;
    QPointer<QScrollArea> m_scrollView;
    QPointer<GGButton> m_signButton;
};
