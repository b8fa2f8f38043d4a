#pragma once
// The camera grid: ten placeholder tiles in two columns; a tile's play button opens the player.
#include "ui/BaseViewController.h"

#include <QList>

class CGVideoListCell;
class QScrollArea;

class CGVideoListViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kTileCount = 10;

    explicit CGVideoListViewController(QWidget* parent = nullptr);

    QScrollArea* videoList() const { return m_videoList; }
    const QList<CGVideoListCell*>& cells() const { return m_cells; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTiles();

    QScrollArea* m_videoList = nullptr;
    QWidget* m_content = nullptr;
    QList<CGVideoListCell*> m_cells;
};
