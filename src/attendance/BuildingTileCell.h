#pragma once
// A building tile of the building chooser: its name, "chosen/all" rooms and a select button
// that chooses or clears the whole building. A tap elsewhere on the tile opens its rooms.
#include "session/TeacherBuildingModel.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

class BuildingTileCell : public QWidget
{
    Q_OBJECT
public:
    using Building = std::shared_ptr<TeacherBuildingModel>;

    explicit BuildingTileCell(QWidget* parent = nullptr);

    void setGroupModel(const Building& building);
    Building groupModel() const { return m_groupModel; }
    // Called with the building when its select button is pressed.
    void returnStatus(std::function<void(const Building&)> block)
    {
        m_searchBlock = std::move(block);
    }
    // Called when the tile itself is tapped.
    void returnDidSelect(std::function<void()> block) { m_didSelect = std::move(block); }

    QPushButton* dormitorySelectBtn() const { return m_dormitorySelectBtn; }
    QLabel* numberLabel() const { return m_numberLabel; }
    QLabel* dormitoryLabel() const { return m_dormitoryLabel; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void checkButton();

    Building m_groupModel;
    std::function<void(const Building&)> m_searchBlock;
    std::function<void()> m_didSelect;
    QPushButton* m_dormitorySelectBtn;
    QLabel* m_numberLabel;
    QLabel* m_dormitoryLabel;
};
