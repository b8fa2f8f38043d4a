#pragma once
// The panel under the footprints map: whose footprint it is, when and where it was taken, by
// which kind of fix, with the choice between every footprint and satellite fixes only.
#include "location/model/ChildrenModel.h"

#include <QWidget>
#include <functional>

class Button;
class QLabel;

class FootprintPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 96;
    // The panel's buttons, as the footprints screen acts on them.
    enum Action { SatelliteOnly = 2, AllFootprints = 3 };

    explicit FootprintPanel(QWidget* parent = nullptr);

    void panelButtonActionBlock(std::function<void(int action)> block)
    {
        m_block = std::move(block);
    }
    void fill(const ChildrenModel& footprint);
    // Shows which choice of footprints is in force.
    void showLocationType(int type);
    void displayLocationTypeBtn(bool shown);

    QLabel* nameLabel() const { return m_name; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* addressLabel() const { return m_address; }
    Button* satelliteButton() const { return m_satellite; }
    Button* allButton() const { return m_all; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_name = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_address = nullptr;
    Button* m_satellite = nullptr;
    Button* m_all = nullptr;
    std::function<void(int)> m_block;
};
