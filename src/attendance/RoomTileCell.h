#pragma once
// A room tile of the room chooser: the room's number under a picture that shows whether the
// room is chosen. A tap reports itself to the owner, which flips the mark.
#include "session/TeacherRoomModel.h"

#include <QLabel>
#include <QWidget>
#include <functional>

class RoomTileCell : public QWidget
{
    Q_OBJECT
public:
    explicit RoomTileCell(QWidget* parent = nullptr);

    void setStatus(const std::shared_ptr<TeacherRoomModel>& room);
    std::shared_ptr<TeacherRoomModel> status() const { return m_status; }
    void returnDidSelect(std::function<void()> block) { m_didSelect = std::move(block); }

    QLabel* xxxImage() const { return m_xxxImage; }
    QLabel* xxxLabel() const { return m_xxxLabel; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<TeacherRoomModel> m_status;
    std::function<void()> m_didSelect;
    QLabel* m_xxxImage;
    QLabel* m_xxxLabel;
};
