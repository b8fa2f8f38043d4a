#pragma once
// A row of the period lists (silent periods, alarms, drop alerts): times, weekdays and an
// on/off switch on a front that swipes left over an edit and a delete button.
#include "ui/SwipeActionCell.h"

class QLabel;
class SwitchView;
class SlidingSwitch;

class SilentCell : public SwipeActionCell
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 55;

    explicit SilentCell(const QString& reuseIdentifier = QStringLiteral("SilentCell"));

    QLabel* silentTitleLable() const { return m_title; }
    QLabel* silentDetailLable() const { return m_detail; }
    SwitchView* switchView() const { return m_switch; }
    SlidingSwitch* wkSwitch() const;

protected:
    void layoutFront(int w, int h) override;

private:
    QLabel* m_title;
    QLabel* m_detail;
    SwitchView* m_switch;
};
