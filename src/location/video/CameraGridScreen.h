#pragma once
// The camera grid: ten placeholder tiles in two columns; a tile's play button opens the player.
#include "ui/BaseScreen.h"

#include <QList>

class CameraTileCell;
class QScrollArea;

class CameraGridScreen : public BaseScreen
{
    Q_OBJECT
public:
    static constexpr int kTileCount = 10;

    explicit CameraGridScreen(QWidget* parent = nullptr);

    QScrollArea* videoList() const { return m_videoList; }
    const QList<CameraTileCell*>& cells() const { return m_cells; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTiles();

    QScrollArea* m_videoList = nullptr;
    QWidget* m_content = nullptr;
    QList<CameraTileCell*> m_cells;
};
