#pragma once
// The wide banner cards of the teacher summary: a drawn school scene with no data of its own.
#include "app/summary/SummaryCard.h"

class MapCard : public SummaryCard
{
    Q_OBJECT
public:
    explicit MapCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
