#pragma once
// A liker's round head picture as a button carrying the liker's full picture address; it shows
// the default head until the small picture loads (a missing address keeps the default).
#include "growth/record/GrowthLikerModel.h"
#include "ui/DataButton.h"

class LikerHeadButton : public DataButton
{
    Q_OBJECT
public:
    LikerHeadButton(const GrowthLikerModel& liker, int side, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_head;
};
